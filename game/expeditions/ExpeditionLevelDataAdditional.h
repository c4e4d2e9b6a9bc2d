#pragma once

#include <string>
#include <utility>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Gameplay::Expeditions {

/// What the expedition screens show of an expedition level: its icons and the labels of its
/// objectives ("type": "ExpeditionLevelDataAdditional").
class ExpeditionLevelDataAdditional : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "ExpeditionLevelDataAdditional";
    using Label = std::pair<const Localization::DynamicLocalizationBinding*, const std::string*>;

    const std::string& ExpeditionIcon() const { return _expeditionIcon; }
    const std::string& EnemyIcon() const { return _enemyIcon; }
    const std::string& ChestIcon() const { return _chestIcon; }
    const std::string& SurvivorIcon() const { return _survivorIcon; }
    const std::string& LeaveIcon() const { return _leaveIcon; }
    void SetLeaveIcon(std::string icon) { _leaveIcon = std::move(icon); }
    Label EnemyQuestLabel() const { return {&_enemyQuestLocalized, &_enemyQuestLabel}; }
    Label ChestQuestLabel() const { return {&_chestQuestLocalized, &_chestQuestLabel}; }
    Label SurvivorQuestLabel() const { return {&_survivorQuestLocalized, &_survivorQuestLabel}; }
    /// The rows of the quest's finds and of the resources it asks to gather.
    Label PickupQuestLabel() const { return {&_pickupQuestLocalized, &_pickupQuestLabel}; }
    Label CollectQuestLabel() const { return {&_collectQuestLocalized, &_collectQuestLabel}; }

    static const Engine::FieldList<ExpeditionLevelDataAdditional>& Fields();

private:
    std::string _expeditionIcon;
    std::string _enemyIcon;
    std::string _enemyQuestLabel;
    Localization::DynamicLocalizationBinding _enemyQuestLocalized;
    std::string _chestIcon;
    std::string _chestQuestLabel;
    Localization::DynamicLocalizationBinding _chestQuestLocalized;
    std::string _survivorIcon;
    std::string _survivorQuestLabel;
    Localization::DynamicLocalizationBinding _survivorQuestLocalized;
    std::string _pickupQuestLabel;
    Localization::DynamicLocalizationBinding _pickupQuestLocalized;
    std::string _collectQuestLabel;
    Localization::DynamicLocalizationBinding _collectQuestLocalized;
    std::string _leaveIcon;
};

/// The level data of an expedition scene as the expeditions read it; the level loader's
/// expedition level data implements it.
class IExpeditionLevelData {
public:
    virtual ~IExpeditionLevelData() = default;
    /// The scene the level data names.
    virtual const std::string& ExpeditionSceneName() const = 0;
    /// The icons and labels; null when the level data names none.
    virtual const ExpeditionLevelDataAdditional* ExpeditionAdditional() const = 0;
};

} // namespace Tarnvale::Gameplay::Expeditions
