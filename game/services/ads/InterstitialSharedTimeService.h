#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/services/ads/IInterstitialSharedTimeService.h"

namespace Tarnvale::Services::Ads {

/// The interstitial timer's reference point over the game's UTC clock; `Initialize` (the run-wide
/// scope's start) sets it to now.
class InterstitialSharedTimeService final : public IInterstitialSharedTimeService {
public:
    using Inject = Engine::Inject<Engine::IUtcClock>;
    using Interfaces = Engine::Interfaces<IInterstitialSharedTimeService, Engine::IInitializable>;

    explicit InterstitialSharedTimeService(std::shared_ptr<Engine::IUtcClock> clock);

    void Initialize() override { ResetTime(); }
    Engine::IUtcClock::TimePoint LastShowTime() const override { return _lastShowTime; }
    void AddTime(std::chrono::milliseconds span) override { _lastShowTime += span; }
    void ResetTime() override { _lastShowTime = _clock->UtcNow(); }

private:
    std::shared_ptr<Engine::IUtcClock> _clock;
    Engine::IUtcClock::TimePoint _lastShowTime;
};

} // namespace Tarnvale::Services::Ads
