#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Subject.h"
#include "game/core/services/time/TimeService.h"
#include "game/services/ads/IApplovinService.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/analytics/ads/IInterstitialService.h"

namespace Tarnvale::Services::Ads {

/// The one front for rewarded adverts of a level. A request always publishes Clicked; an accepted
/// one then Available, holds game time still while the advert is on screen and ends with Success or
/// Failed; a refused one ends with Failed at once and touches nothing. Every requester sees every
/// result and checks its own id. The streams replay nothing; subscribers dispose their handles.
/// Main thread.
class RewardedAdsService final : public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Core::TimeService, IApplovinService, Analytics::IRewardedVideoService>;

    RewardedAdsService(std::shared_ptr<Core::TimeService> timeService, std::shared_ptr<IApplovinService> applovinService,
                       std::shared_ptr<Analytics::IRewardedVideoService> rewardedAnalytics);

    /// A rewarded advert is loaded and none is on screen.
    bool CanShowRewardedAd() const;
    /// True when the advert was handed to the bridge.
    bool ShowRewardedAd(const Core::ScriptableId& id, const std::string& location);
    bool IsRewardedAdActive() const { return _isRewardedAdActive; }

    Engine::Observable<RewardedAdResult> OnRewardedAdClickedAsObservable() const { return _clickedSubject.AsObservable(); }
    Engine::Observable<RewardedAdResult> OnRewardedAdStartShowAsObservable() const { return _showSubject.AsObservable(); }
    Engine::Observable<RewardedAdResult> OnRewardedAdResultShownAsObservable() const {
        return _resultShownSubject.AsObservable();
    }

    ~RewardedAdsService() override;

    void Dispose() override {}

private:
    void OnRewardedAdResult(bool result, const Core::ScriptableId& id, const std::string& location);

    std::shared_ptr<Core::TimeService> _timeService;
    std::shared_ptr<IApplovinService> _applovinService;
    std::shared_ptr<Analytics::IRewardedVideoService> _rewardedAnalytics;
    Engine::Subject<RewardedAdResult> _clickedSubject;
    Engine::Subject<RewardedAdResult> _showSubject;
    Engine::Subject<RewardedAdResult> _resultShownSubject;
    bool _isRewardedAdActive = false;
    /// Guards the bridge's completion call against a service dropped with its level.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Services::Ads
