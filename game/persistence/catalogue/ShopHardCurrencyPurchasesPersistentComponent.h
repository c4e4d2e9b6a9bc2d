#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// The shop's hard-currency products already bought (by product id, each once, in purchase order).
/// Every change raises a forced save request: a paid purchase must survive a crash right after it.
class ShopHardCurrencyPurchasesPersistentComponent : public PersistentComponent {
public:
    /// The stored list; an empty one is stored first when none is.
    const std::vector<std::string>& PurchasedProductIds();
    /// Stores the ids that are neither empty nor repeated, in order (an absent list counts as
    /// empty), and raises a forced save request.
    void SetPurchasedProductIds(const std::optional<std::vector<std::string>>& ids);
    /// False when `productId` is empty or already listed; else appends it (a save request) and
    /// returns true.
    bool AddPurchase(const std::string& productId);

    static const Engine::FieldList<ShopHardCurrencyPurchasesPersistentComponent>& Fields();

private:
    std::optional<std::vector<std::string>> _purchasedProductIds;
};

} // namespace Tarnvale::Persistence
