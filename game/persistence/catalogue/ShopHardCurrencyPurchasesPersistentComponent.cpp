/*
 * Maintains the list of bought product ids so that it holds neither empty nor repeated entries.
 * AddPurchase reads the list through its getter, extends a copy and hands that to the setter, the
 * one place that filters the ids, replaces the list and calls ForceSave.
 */
#include "game/persistence/catalogue/ShopHardCurrencyPurchasesPersistentComponent.h"

#include <algorithm>

#include "engine/reflect/FieldList.h"
#include "game/persistence/OptionalFieldCodec.h"

namespace Tarnvale::Persistence {

const std::vector<std::string>& ShopHardCurrencyPurchasesPersistentComponent::PurchasedProductIds() {
    // Creating the missing list here raises no save request; only the setter does.
    if (!_purchasedProductIds)
        _purchasedProductIds.emplace();
    return *_purchasedProductIds;
}

void ShopHardCurrencyPurchasesPersistentComponent::SetPurchasedProductIds(
    const std::optional<std::vector<std::string>>& ids) {
    // The first of equal ids keeps its place: {"a", "", "b", "a"} is stored as {"a", "b"}.
    std::vector<std::string> kept;
    if (ids)
        for (const auto& id : *ids)
            if (!id.empty() && std::find(kept.begin(), kept.end(), id) == kept.end())
                kept.push_back(id);
    _purchasedProductIds = std::move(kept);
    ForceSave();
}

bool ShopHardCurrencyPurchasesPersistentComponent::AddPurchase(const std::string& productId) {
    const auto& ids = PurchasedProductIds();
    if (productId.empty() || std::find(ids.begin(), ids.end(), productId) != ids.end())
        return false;
    // `ids` is a read-only view of the stored list, so the new id goes into a copy.
    std::vector<std::string> next = ids;
    next.push_back(productId);
    SetPurchasedProductIds(next);
    return true;
}

const Engine::FieldList<ShopHardCurrencyPurchasesPersistentComponent>&
ShopHardCurrencyPurchasesPersistentComponent::Fields() {
    using C = ShopHardCurrencyPurchasesPersistentComponent;
    static const Engine::FieldList<C> fields =
        Engine::FieldList<C>("ShopHardCurrencyPurchasesPersistentComponent")
            .Field("PurchasedProductIds", &C::_purchasedProductIds, Engine::SaveAs{"PurchasedProductIds"});
    return fields;
}

} // namespace Tarnvale::Persistence
