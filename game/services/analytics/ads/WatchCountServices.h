#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/core/services/prefs/IPrefsService.h"
#include "game/services/analytics/ads/IInterstitialService.h"

namespace Tarnvale::Services::Analytics {

/// The stored number of dismissed interstitials ("InterstitialsWatchCount").
class InterstitialsWatchCountReadService {
public:
    using Inject = Engine::Inject<Core::IPrefsService>;
    InterstitialsWatchCountReadService(std::shared_ptr<Core::IPrefsService> prefsService, std::string prefsKey);
    /// The stored count, 0 when never written.
    int GetWatchCount() const;

private:
    std::shared_ptr<Core::IPrefsService> _prefsService;
    std::string _prefsKey;
};

/// Adds one to the stored interstitial count on every dismissal, from Run to Dispose.
class InterstitialsWatchCountWriteService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Core::IPrefsService, IInterstitialService>;
    InterstitialsWatchCountWriteService(std::shared_ptr<Core::IPrefsService> prefsService,
                                        std::shared_ptr<IInterstitialService> interstitialService, std::string prefsKey);
    void Run();
    void Dispose() override { _subscriptions.Clear(); }

private:
    std::shared_ptr<Core::IPrefsService> _prefsService;
    std::string _prefsKey;
    std::shared_ptr<IInterstitialService> _interstitialService;
    Engine::CompositeDisposable _subscriptions;
};

/// The stored number of rewarded videos watched to the end ("RewardedVideosWatchCount"); from Run
/// to Dispose every dismissal with ShowResult Watched adds one.
class RewardedVideosWatchCountService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Core::IPrefsService, IRewardedVideoService>;
    RewardedVideosWatchCountService(std::shared_ptr<Core::IPrefsService> prefsService,
                                    std::shared_ptr<IRewardedVideoService> rewardedVideoService, std::string prefsKey);
    int GetWatchCount() const;
    void Run();
    void Dispose() override { _subscriptions.Clear(); }

private:
    std::shared_ptr<Core::IPrefsService> _prefsService;
    std::string _prefsKey;
    std::shared_ptr<IRewardedVideoService> _rewardedVideoService;
    Engine::CompositeDisposable _subscriptions;
};

} // namespace Tarnvale::Services::Analytics
