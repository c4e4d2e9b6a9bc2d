/*
 * Stands in for an advert wrapper behind either of two interfaces. A show request stores its
 * callback and location, and nothing is reported back until the test calls `Finish`, so a test
 * decides how long an advert lasts and whether it pays.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/rx/Subject.h"
#include "game/services/ads/IApplovinService.h"

namespace Tarnvale::Testing::Ads {

/// An advert wrapper the test drives: readiness by hand, every show kept until `Finish`.
template <typename Interface>
class FakeAdsWrapper final : public Interface {
public:
    const std::string& AD_UNIT_ID() const override { return _unit; }
    const std::string& Type() const override { return _unit; }
    Engine::Observable<Engine::Unit> BeforeAdsStarted() override { return _before.AsObservable(); }
    // Four streams share `_info`, and nothing in this class emits on its subjects, so subscribers
    // hear nothing from them.
    Engine::Observable<Services::Ads::AdInfoEvent> AdDisplayedEvent() override { return _info.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> Loaded() override { return _info.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> Finished() override { return _info.AsObservable(); }
    Engine::Observable<Services::Ads::AdErrorEvent> OnRewardedAdLoadFailed() override { return _error.AsObservable(); }
    Engine::Observable<Services::Ads::AdInfoEvent> OnRewardAdHidden() override { return _info.AsObservable(); }
    Engine::Observable<Services::Ads::AdDisplayFailedEvent> FailedToDisplayEvent() override {
        return _failed.AsObservable();
    }
    void Dispose() override {}
    void Init() override {}
    bool IsRewardedAdReady() override { return ready; }
    // Doesn't look at `ready`. A second show before `Finish` replaces the stored callback, while
    // `locations` keeps both entries.
    void ShowRewardedAd(std::function<void(bool)> rewardShowed, const std::string& location) override {
        _pending = std::move(rewardShowed);
        locations.push_back(location);
    }

    /// Ends the advert on screen: `paid` is what the wrapper reports.
    void Finish(bool paid) {
        // The callback is taken out before it runs, so `Showing` is already false inside it and a
        // new show it starts isn't wiped. With nothing pending the call does nothing.
        if (auto pending = std::exchange(_pending, nullptr))
            pending(paid);
    }
    bool Showing() const { return static_cast<bool>(_pending); }

    bool ready = true;
    std::vector<std::string> locations;

private:
    std::string _unit = "unit";
    std::function<void(bool)> _pending;
    Engine::Subject<Engine::Unit> _before;
    Engine::Subject<Services::Ads::AdInfoEvent> _info;
    Engine::Subject<Services::Ads::AdErrorEvent> _error;
    Engine::Subject<Services::Ads::AdDisplayFailedEvent> _failed;
};

using FakeRewardedWrapper = FakeAdsWrapper<Services::Ads::IApplovinService>;
using FakeInterstitialWrapper = FakeAdsWrapper<Services::Ads::IInterstitialApplovinService>;

} // namespace Tarnvale::Testing::Ads
