#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class ReadContext;
}
namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Shop {

/// A premium pack: a product of the store that gives an amount of one consumable.
struct ShopHardCurrencyItemData {
    /// The store's product id; also what is recorded once a one-time pack is bought.
    std::string Name;
    /// The plain title; packs of one title are a one-time pack and its regular twin.
    std::string Title;
    std::string Type;
    std::shared_ptr<Consumables::ConsumablePersistenceId> Id;
    int Amount = 0;
    std::string Icon;
    int CrossedAmount = 0;
    float UsdPriceOverride = 0;
    Localization::DynamicLocalizationBinding TitleLocalized;
    bool OneTimePurchase = false;

    static const Engine::FieldList<ShopHardCurrencyItemData>& Fields();
};

struct ShopHardCurrencyItemsData {
    std::vector<ShopHardCurrencyItemData> Data;
    const std::vector<ShopHardCurrencyItemData>& GetData() const { return Data; }
    /// The first pack named `itemName`; throws KeyNotFoundException when there is none.
    const ShopHardCurrencyItemData& GetData(const std::string& itemName) const;
    static const Engine::FieldList<ShopHardCurrencyItemsData>& Fields();
};

/// An item bought with another consumable: amount = AmountBase + AmountPerLevel x shop level.
struct ShopSoftCurrencyItemData {
    std::string Name;
    std::string Title;
    std::string Icon;
    std::shared_ptr<Consumables::ConsumablePersistenceId> Id;
    int AmountBase = 0;
    int AmountPerLevel = 0;
    std::shared_ptr<Consumables::ConsumablePersistenceId> PriceId;
    float PricePerConsumable = 0;
    Localization::DynamicLocalizationBinding TitleLocalized;

    static const Engine::FieldList<ShopSoftCurrencyItemData>& Fields();
};

/// One set of items offered together.
struct ShopSoftCurrencyItemsDataRecord {
    std::vector<ShopSoftCurrencyItemData> Data;
    static const Engine::FieldList<ShopSoftCurrencyItemsDataRecord>& Fields();
};

/// The soft-currency sets, or the card sets (whose RefreshTime is a set's lifetime in seconds).
struct ShopSoftCurrencyItemsData {
    std::vector<ShopSoftCurrencyItemsDataRecord> Data;
    float RefreshTime = -1;
    const std::vector<ShopSoftCurrencyItemsDataRecord>& GetData() const { return Data; }
    static const Engine::FieldList<ShopSoftCurrencyItemsData>& Fields();
};

/// A free item of a special slot; it has no price.
struct ShopSpecialItemData {
    std::string Name;
    std::string Title;
    std::string Icon;
    std::shared_ptr<Consumables::ConsumablePersistenceId> Id;
    int AmountBase = 0;
    int AmountPerLevel = 0;
    Localization::DynamicLocalizationBinding TitleLocalized;

    static const Engine::FieldList<ShopSpecialItemData>& Fields();
};

/// One special slot and the variants it draws from.
struct ShopSpecialItemsDataRecord {
    std::shared_ptr<Core::ScriptableIdAsset> ItemId;
    std::vector<ShopSpecialItemData> Data;
    std::string RewardedAdsLocation;
    float RefreshTime = -1;
    static const Engine::FieldList<ShopSpecialItemsDataRecord>& Fields();
};

struct ShopSpecialItemsData {
    std::vector<ShopSpecialItemsDataRecord> Records;
    std::vector<ShopSpecialItemsDataRecord>& GetAllData() { return Records; }
    const std::vector<ShopSpecialItemsDataRecord>& GetAllData() const { return Records; }
    /// The first slot of that id; throws KeyNotFoundException when there is none.
    const ShopSpecialItemsDataRecord& GetData(const Core::ScriptableId& itemId) const;
    static const Engine::FieldList<ShopSpecialItemsData>& Fields();
};

/// A store product that switches the interstitial adverts off (item 0 alone, later ones with
/// the interstitial config's extra consumables).
struct ShopNoAdsItemData {
    std::string Name;
    std::string Type;
    Localization::DynamicLocalizationBinding TitleLocalized;
    float CrossedOutAmountPercent = 0;
    std::shared_ptr<Consumables::ConsumablePersistenceId> ConsumablePersistenceId;
    float UsdPriceOverride = 0;
    static const Engine::FieldList<ShopNoAdsItemData>& Fields();
};

struct ShopNoAdsItemsData {
    std::vector<ShopNoAdsItemData> Items;
    static const Engine::FieldList<ShopNoAdsItemsData>& Fields();
};

/// The level's shop ("type": "ShopData"): its saved object's id, the five catalogues and the
/// weapon type whose upgrade level is the shop level.
class ShopData : public Engine::DataAsset {
public:
    static constexpr const char* kAssetTypeName = "ShopData";

    /// The key of the shop's saved object in the shared storage; null only in broken content.
    std::shared_ptr<Persistence::PersistenceIdAsset> PersistenceId;
    ShopHardCurrencyItemsData HardCurrencyData;
    ShopSoftCurrencyItemsData SoftCurrencyData;
    ShopSoftCurrencyItemsData CardsData;
    ShopSpecialItemsData SpecialItemsData;
    std::shared_ptr<World::WorldObjectId> LevelWeaponTypeId;
    ShopNoAdsItemsData NoAdsItemsData;

    /// What is wrong with the catalogues for a level of `consumables`, as "<file>: <field>:
    /// expected ...", or none: empty soft or card sets, a slot without variants or without an id,
    /// a refresh time of 0 or less, a price outside the level's catalogue, no saved-object id or
    /// weapon type. The service relies on none of these holding.
    std::optional<std::string> Problem(const Consumables::ConsumablesData& consumables) const;
    /// The file it was read from (its name when made in code).
    const std::string& SourceFile() const { return _sourceFile.empty() ? Name() : _sourceFile; }

    void AfterRead(Engine::ReadContext& ctx);
    static const Engine::FieldList<ShopData>& Fields();

private:
    std::string _sourceFile;
};

/// The config record "ShopConfig": the weapon level (1-based) from which the HUD offers the shop.
struct ShopConfig {
    int WeaponLevel = 0;
};
void FromConfigJson(const nlohmann::json& record, ShopConfig& config);

} // namespace Tarnvale::Shop
