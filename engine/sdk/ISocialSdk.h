#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/sdk/SdkParameters.h"

namespace Engine {

/// The social-network SDK: initialised once with a completion callback (on the main thread), then
/// app events and purchases. Main thread.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts initialising; `onInitialized` runs once on the main thread when the attempt ends,
    /// whether or not it succeeded (ask IsInitialized).
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const SdkParameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const SdkParameters& parameters) = 0;
};

} // namespace Engine
