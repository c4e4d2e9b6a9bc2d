#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/services/ads/IRewardedAnalytics.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/ConnectionHelper.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/services/analytics/IAnalyticsTracker.h"
#include "game/services/attribution/AppsflyerService.h"
#include "game/services/cloud/IFirebaseService.h"
#include "game/services/social/FacebookService.h"

namespace Tarnvale::Services::Analytics {

/// The advert funnel of a level: every notification of both advert wrappers becomes one or two
/// events ("ad_type", "result", "connection" first), one buffer send and a new connectivity
/// probe; a payout forwards its revenue to the attribution and social bridges and a display sends
/// the cloud "ad_impression". "connection" is the answer of the last probe that finished (1 until
/// one has). Level object scope; main thread.
class RewardedAnalytics final : public IAnalyticsTracker {
public:
    using Inject = Engine::Inject<Engine::All<Ads::IRewardedAnalytics>, IAnalyticsService, Social::IFacebookService,
                                  Attribution::IAppsflyerService, Cloud::IFirebaseService, IConnectionHelper>;
    using Interfaces = Engine::Interfaces<IAnalyticsTracker>;

    /// `adPlatform`: the ad-mediation platform's name, the cloud event's "ad_platform".
    RewardedAnalytics(std::vector<std::shared_ptr<Ads::IRewardedAnalytics>> rewardedAnalytics,
                      std::shared_ptr<IAnalyticsService> analyticsService,
                      std::shared_ptr<Social::IFacebookService> facebookService,
                      std::shared_ptr<Attribution::IAppsflyerService> appsflyerService,
                      std::shared_ptr<Cloud::IFirebaseService> firebaseService,
                      std::shared_ptr<IConnectionHelper> connectionHelper, std::string adPlatform);
    ~RewardedAnalytics() override { Dispose(); }

    /// Starts one probe, then listens to each wrapper's six streams, in list order.
    void Run() override;
    void Dispose() override;

    /// A probe started and not awaited; its answer is kept when it finishes, an error keeps the
    /// last one.
    void UpdateConnectionStateAsync();
    std::int32_t CachedConnectionState() const { return _cachedConnectionState->Value; }

private:
    struct ConnectionState {
        std::int32_t Value = 1;
    };

    void Subscribe(Ads::IRewardedAnalytics& wrapper);
    AnalyticsMessage Begin(const Ads::IRewardedAnalytics& wrapper, const char* result) const;
    void EndReport();
    /// Payout and display notifications without an ad unit are not forwarded (warned once).
    bool HasAdUnit(const Engine::AdMediationAdInfo& info);

    void OnFinished(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event);
    void OnLoaded(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event);
    void OnDisplayed(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event);
    void OnFailedToDisplay(const Ads::IRewardedAnalytics& wrapper, const Ads::AdDisplayFailedEvent& event);
    void OnHidden(const Ads::IRewardedAnalytics& wrapper, const Ads::AdInfoEvent& event);
    void OnLoadFailed(const Ads::IRewardedAnalytics& wrapper, const Ads::AdErrorEvent& event);

    std::vector<std::shared_ptr<Ads::IRewardedAnalytics>> _rewardedAnalytics;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<Social::IFacebookService> _facebookService;
    std::shared_ptr<Attribution::IAppsflyerService> _appsflyerService;
    std::shared_ptr<Cloud::IFirebaseService> _firebaseService;
    std::shared_ptr<IConnectionHelper> _connectionHelper;
    std::string _adPlatform;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    /// Shared with the probes in flight, which may finish after the level has ended.
    std::shared_ptr<ConnectionState> _cachedConnectionState = std::make_shared<ConnectionState>();
    bool _warnedNoAdUnit = false;
};

} // namespace Tarnvale::Services::Analytics
