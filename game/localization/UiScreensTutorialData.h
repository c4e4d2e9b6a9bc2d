/*
 * Holds one localized binding per tutorial text and hands each out through an accessor of the same
 * name. The private members are reached from outside in two ways: by the accessors, and by the
 * field list from Fields, which pairs them with their authored names.
 */
#pragma once

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Localization {

/// Where the player can get an item, and the task texts of the expedition tutorial ("type": "UiScreensTutorialData"). Authored; the code only reads it.
class UiScreensTutorialData : public Engine::DataAsset {
public:
    // Used both to register the asset type and to name its field list, so the value has to match
    // the "type" written in the asset files.
    static constexpr const char* kAssetTypeName = "UiScreensTutorialData";

    // The accessors return the asset's own binding by reference, not a copy, so a change made
    // through one is seen by everyone who uses the same asset, and the reference must not outlive
    // it.
    DynamicLocalizationBinding& CollectArticle() { return _collectArticle; }
    DynamicLocalizationBinding& CraftArticle() { return _craftArticle; }
    DynamicLocalizationBinding& PickupArticle() { return _pickupArticle; }
    DynamicLocalizationBinding& PickupExpeditionArticle() { return _pickupExpeditionArticle; }
    DynamicLocalizationBinding& TradeArticle() { return _tradeArticle; }
    DynamicLocalizationBinding& ExpeditionBossTutorial() { return _expeditionBossTutorial; }
    DynamicLocalizationBinding& ExpeditionLeaveExpedition() { return _expeditionLeaveExpedition; }
    DynamicLocalizationBinding& ExpeditionChestsCollect() { return _expeditionChestsCollect; }
    DynamicLocalizationBinding& ExpeditionEnemiesKill() { return _expeditionEnemiesKill; }
    DynamicLocalizationBinding& ExpeditionPickupCollect() { return _expeditionPickupCollect; }
    DynamicLocalizationBinding& ExpeditionFindSurvival() { return _expeditionFindSurvival; }
    DynamicLocalizationBinding& ExpeditionCollect() { return _expeditionCollect; }

    // Being a static member, it can name the private bindings below.
    static const Engine::FieldList<UiScreensTutorialData>& Fields();

private:
    DynamicLocalizationBinding _collectArticle;
    DynamicLocalizationBinding _craftArticle;
    DynamicLocalizationBinding _pickupArticle;
    DynamicLocalizationBinding _pickupExpeditionArticle;
    DynamicLocalizationBinding _tradeArticle;
    DynamicLocalizationBinding _expeditionBossTutorial;
    DynamicLocalizationBinding _expeditionLeaveExpedition;
    DynamicLocalizationBinding _expeditionChestsCollect;
    DynamicLocalizationBinding _expeditionEnemiesKill;
    DynamicLocalizationBinding _expeditionPickupCollect;
    DynamicLocalizationBinding _expeditionFindSurvival;
    DynamicLocalizationBinding _expeditionCollect;
};

} // namespace Tarnvale::Localization
