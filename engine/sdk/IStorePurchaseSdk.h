#pragma once

#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Engine {

/// The app store's purchase of one product. Main thread only.
class IStorePurchaseSdk {
public:
    virtual ~IStorePurchaseSdk() = default;
    /// Obtains `productId`: true once the store charged for it; false when it failed, the player
    /// cancelled, or `ct` was cancelled first.
    virtual Task<bool> ObtainAsync(const std::string& productId, CancellationToken ct) = 0;
};

} // namespace Engine
