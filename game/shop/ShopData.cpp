/*
 * Describes the shop's catalogues to the reflection layer, looks records up and checks the
 * content. Each Fields() pairs data keys with member pointers in a list built on its first call
 * and then shared; the record types nest inside their containers up to ShopData. AfterRead keeps
 * the file name, which Problem later puts before the first problem it finds. Problem needs the
 * level's consumables, so it is a separate call for the owner to make and not a part of reading.
 */
#include "game/shop/ShopData.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Shop {

// The compiler checks the member pointers but not the key strings, so a mistyped key still builds.
// The underscore is part of a key: "_amount" has one, "CrossedAmount" has none.
const Engine::FieldList<ShopHardCurrencyItemData>& ShopHardCurrencyItemData::Fields() {
    using S = ShopHardCurrencyItemData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopHardCurrencyItemData")
                                                   .Field("_name", &S::Name)
                                                   .Field("_title", &S::Title)
                                                   .Field("_type", &S::Type)
                                                   .Field("_id", &S::Id)
                                                   .Field("_amount", &S::Amount)
                                                   .Field("_icon", &S::Icon)
                                                   .Field("CrossedAmount", &S::CrossedAmount)
                                                   .Field("UsdPriceOverride", &S::UsdPriceOverride)
                                                   .Field("TitleLocalized", &S::TitleLocalized)
                                                   .Field("OneTimePurchase", &S::OneTimePurchase);
    return fields;
}

// The packs sit one level down in the data, under "_hardCurrencyData._data".
const Engine::FieldList<ShopHardCurrencyItemsData>& ShopHardCurrencyItemsData::Fields() {
    using S = ShopHardCurrencyItemsData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopHardCurrencyItemsData").Field("_data", &S::Data);
    return fields;
}

// Scans in list order, so the earlier of two packs with one name hides the later. The reference
// points into Data and is invalid once that vector is changed or destroyed.
const ShopHardCurrencyItemData& ShopHardCurrencyItemsData::GetData(const std::string& itemName) const {
    for (const auto& item : Data)
        if (item.Name == itemName)
            return item;
    throw Engine::KeyNotFoundException("No hard currency item with name " + itemName);
}

// "_pircePerConsumable" is the key as the data must spell it; the member's own name plays no part
// in the match.
const Engine::FieldList<ShopSoftCurrencyItemData>& ShopSoftCurrencyItemData::Fields() {
    using S = ShopSoftCurrencyItemData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSoftCurrencyItemData")
                                                   .Field("_name", &S::Name)
                                                   .Field("_title", &S::Title)
                                                   .Field("_icon", &S::Icon)
                                                   .Field("_id", &S::Id)
                                                   .Field("_amountBase", &S::AmountBase)
                                                   .Field("_amountPerLevel", &S::AmountPerLevel)
                                                   .Field("_priceId", &S::PriceId)
                                                   .Field("_pircePerConsumable", &S::PricePerConsumable)
                                                   .Field("TitleLocalized", &S::TitleLocalized);
    return fields;
}

// This level gives the data two nested "_data" keys: the outer one lists sets, the inner one a
// set's items.
const Engine::FieldList<ShopSoftCurrencyItemsDataRecord>& ShopSoftCurrencyItemsDataRecord::Fields() {
    using S = ShopSoftCurrencyItemsDataRecord;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSoftCurrencyItemsDataRecord").Field("_data", &S::Data);
    return fields;
}

// Serves both the soft and the card catalogue. RefreshTime starts at -1, which Problem accepts for
// the soft sets and rejects for the cards.
const Engine::FieldList<ShopSoftCurrencyItemsData>& ShopSoftCurrencyItemsData::Fields() {
    using S = ShopSoftCurrencyItemsData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSoftCurrencyItemsData")
                                                   .Field("_data", &S::Data)
                                                   .Field("_refreshTime", &S::RefreshTime);
    return fields;
}

// The keys match those of a soft-currency item, without the two for the price.
const Engine::FieldList<ShopSpecialItemData>& ShopSpecialItemData::Fields() {
    using S = ShopSpecialItemData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSpecialItemData")
                                                   .Field("_name", &S::Name)
                                                   .Field("_title", &S::Title)
                                                   .Field("_icon", &S::Icon)
                                                   .Field("_id", &S::Id)
                                                   .Field("_amountBase", &S::AmountBase)
                                                   .Field("_amountPerLevel", &S::AmountPerLevel)
                                                   .Field("TitleLocalized", &S::TitleLocalized);
    return fields;
}

// Each slot carries its own "_refreshTime", unlike the card sets, which share one.
const Engine::FieldList<ShopSpecialItemsDataRecord>& ShopSpecialItemsDataRecord::Fields() {
    using S = ShopSpecialItemsDataRecord;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSpecialItemsDataRecord")
                                                   .Field("_itemId", &S::ItemId)
                                                   .Field("_data", &S::Data)
                                                   .Field("_rewardedAdsLocation", &S::RewardedAdsLocation)
                                                   .Field("_refreshTime", &S::RefreshTime);
    return fields;
}

const Engine::FieldList<ShopSpecialItemsData>& ShopSpecialItemsData::Fields() {
    using S = ShopSpecialItemsData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopSpecialItemsData").Field("_records", &S::Records);
    return fields;
}

// Slots without an ItemId are passed over, as reading the id through a null pointer would crash.
// They can be present here because this lookup does not depend on Problem having been called.
const ShopSpecialItemsDataRecord& ShopSpecialItemsData::GetData(const Core::ScriptableId& itemId) const {
    for (const auto& record : Records)
        if (record.ItemId && record.ItemId->Id().Equals(itemId))
            return record;
    throw Engine::KeyNotFoundException("No special item record with id " + itemId.ToString());
}

// None of these keys has a leading underscore, unlike most of the other catalogues' keys.
const Engine::FieldList<ShopNoAdsItemData>& ShopNoAdsItemData::Fields() {
    using S = ShopNoAdsItemData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopNoAdsItemData")
                                                   .Field("Name", &S::Name)
                                                   .Field("Type", &S::Type)
                                                   .Field("TitleLocalized", &S::TitleLocalized)
                                                   .Field("CrossedOutAmountPercent", &S::CrossedOutAmountPercent)
                                                   .Field("ConsumablePersistenceId", &S::ConsumablePersistenceId)
                                                   .Field("UsdPriceOverride", &S::UsdPriceOverride);
    return fields;
}

const Engine::FieldList<ShopNoAdsItemsData>& ShopNoAdsItemsData::Fields() {
    using S = ShopNoAdsItemsData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ShopNoAdsItemsData").Field("Items", &S::Items);
    return fields;
}

// The soft and card catalogues have the same type, so only their keys tell them apart. The no-ads
// key is "ShopNoAdsItemsData", which differs from its member's name.
const Engine::FieldList<ShopData>& ShopData::Fields() {
    using S = ShopData;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>(kAssetTypeName)
                                                   .Field("_persistenceId", &S::PersistenceId)
                                                   .Field("_hardCurrencyData", &S::HardCurrencyData)
                                                   .Field("_softCurrencyData", &S::SoftCurrencyData)
                                                   .Field("_cardsData", &S::CardsData)
                                                   .Field("_specialItemsData", &S::SpecialItemsData)
                                                   .Field("_levelWeaponTypeId", &S::LevelWeaponTypeId)
                                                   .Field("ShopNoAdsItemsData", &S::NoAdsItemsData);
    return fields;
}

// Writes into the caller's record. This setting is separate from the ShopData asset, and Problem
// does not look at it.
void FromConfigJson(const nlohmann::json& record, ShopConfig& config) {
    Core::ConfigJson::Read(record, "WeaponLevel", config.WeaponLevel);
}

// The file name is not among the reflected fields, so it has to be taken from the context here;
// without it SourceFile falls back to the asset's name.
void ShopData::AfterRead(Engine::ReadContext& ctx) { _sourceFile = ctx.FileName(); }

namespace {
/// The soft or card catalogue's problem, or empty.
std::string SetsProblem(const ShopSoftCurrencyItemsData& sets, const std::string& field, bool timed,
                        const Consumables::ConsumablesData& consumables) {
    // Checks go from the whole catalogue down to single items, and the first failure returns.
    if (sets.Data.empty())
        return field + "._data: expected at least one record";
    // Written as a negated comparison so that NaN fails along with 0 and negative times.
    if (timed && !(sets.RefreshTime > 0))
        return field + "._refreshTime: expected more than 0 seconds";
    for (std::size_t r = 0; r < sets.Data.size(); ++r) {
        const auto& items = sets.Data[r].Data;
        // The null test must precede the dereference. Indexes count from 0: a bad price on the
        // second item of the first soft set is reported at
        // "_softCurrencyData._data[0]._data[1]._priceId".
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!items[i].PriceId || !consumables.Contains(*items[i].PriceId))
                return field + "._data[" + std::to_string(r) + "]._data[" + std::to_string(i) +
                       "]._priceId: expected a consumable of the level's catalogue";
    }
    return {};
}
} // namespace

// Reports one problem at a time, in the order asset ids, soft sets, card sets, special slots;
// fixing it may reveal the next. Hard-currency packs and no-ads items are not examined.
std::optional<std::string> ShopData::Problem(const Consumables::ConsumablesData& consumables) const {
    std::string problem;
    if (!PersistenceId)
        problem = "_persistenceId: expected a PersistenceId asset";
    else if (!LevelWeaponTypeId)
        problem = "_levelWeaponTypeId: expected a WorldObjectId asset";
    // Each later check runs only while `problem` is empty, so an earlier finding is not
    // overwritten.
    if (problem.empty())
        problem = SetsProblem(SoftCurrencyData, "_softCurrencyData", false, consumables);
    if (problem.empty())
        problem = SetsProblem(CardsData, "_cardsData", true, consumables);
    // The loop condition also tests `problem`, which skips the slots after an earlier finding and
    // stops at the first bad one. Having no slots at all is accepted.
    for (std::size_t s = 0; problem.empty() && s < SpecialItemsData.Records.size(); ++s) {
        const auto& record = SpecialItemsData.Records[s];
        const std::string field = "_specialItemsData._records[" + std::to_string(s) + "]";
        // A slot with several problems reports only the first in this chain: id, then variants,
        // then refresh time.
        if (!record.ItemId)
            problem = field + "._itemId: expected a ScriptableId asset";
        else if (record.Data.empty())
            problem = field + "._data: expected at least one variant";
        else if (!(record.RefreshTime > 0))
            problem = field + "._refreshTime: expected more than 0 seconds";
    }
    if (problem.empty())
        return std::nullopt;
    // For a source file "shop.json" and a card time of 0 this gives "shop.json:
    // _cardsData._refreshTime: expected more than 0 seconds".
    return SourceFile() + ": " + problem;
}

} // namespace Tarnvale::Shop
