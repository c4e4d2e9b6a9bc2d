#pragma once

#include <chrono>

#include "engine/di/IInitializable.h"
#include "engine/platform/IUtcClock.h"

namespace Tarnvale::Services::Ads {

/// The reference point of the interstitial timer. Run-wide, so the interval runs on across level
/// loads; not saved, so every application start begins a new interval. Main thread.
class IInterstitialSharedTimeService : public Engine::IInitializable {
public:
    /// UTC.
    virtual Engine::IUtcClock::TimePoint LastShowTime() const = 0;
    /// Moves the reference point later by `span`.
    virtual void AddTime(std::chrono::milliseconds span) = 0;
    /// Sets the reference point to now.
    virtual void ResetTime() = 0;
};

} // namespace Tarnvale::Services::Ads
