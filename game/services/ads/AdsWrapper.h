#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Subject.h"
#include "engine/sdk/IAdMediationSdk.h"
#include "game/services/ads/IApplovinService.h"

namespace Tarnvale::Services::Ads {

/// What the two advert wrappers share: one advert of `Kind()` for the wrapper's unit loading or
/// loaded at a time, loads retried after 2^min(6, failures) seconds of real time for ever, every
/// SDK notification published with the placement of the last show, and exactly one completion call
/// per show: true on a payout before the close, false on the close, and false on a failed display
/// (a close that follows it finds nothing pending). Made by `std::make_shared` (the SDK holds it weakly).
/// Main thread, except where the SDK pays interstitial revenue (moved to the next frame here).
template <typename Interface>
class AdsWrapper : public Interface,
                   public Engine::IAdMediationAdListener,
                   public std::enable_shared_from_this<AdsWrapper<Interface>> {
public:
    static constexpr int MAX_RETRY_ATTEMPTS = 6;

    /// The delay before the load after `retryAttempt` failures in a row: 2, 4, 8, 16, 32, 64, 64...
    static double RetryDelaySeconds(int retryAttempt) {
        return static_cast<double>(1 << std::min(MAX_RETRY_ATTEMPTS, std::max(retryAttempt, 0)));
    }

    const std::string& AD_UNIT_ID() const override { return _adUnitId; }
    const std::string& Type() const override { return _type; }
    Engine::Observable<Engine::Unit> BeforeAdsStarted() override { return _beforeAdsStarted.AsObservable(); }
    Engine::Observable<AdInfoEvent> AdDisplayedEvent() override { return _adDisplayedEvent.AsObservable(); }
    Engine::Observable<AdInfoEvent> Loaded() override { return _adLoaded.AsObservable(); }
    Engine::Observable<AdInfoEvent> Finished() override { return _adFinished.AsObservable(); }
    Engine::Observable<AdErrorEvent> OnRewardedAdLoadFailed() override { return _onRewardedAdLoadFailed.AsObservable(); }
    Engine::Observable<AdInfoEvent> OnRewardAdHidden() override { return _onRewardAdHidden.AsObservable(); }
    Engine::Observable<AdDisplayFailedEvent> FailedToDisplayEvent() override {
        return _failedToDisplayEvent.AsObservable();
    }

    void ShowRewardedAd(std::function<void(bool)> rewardShowed, const std::string& location) override {
        _beforeAdsStarted.OnNext(Engine::Unit());
        _location = location;
        if (!_isInitialized)
            return;
        _rewardAction = std::move(rewardShowed);
        _sdk->ShowAd(_kind, _adUnitId, _location);
    }

    /// Asks the SDK for the next advert of the unit.
    void LoadRewardedAd() { _sdk->LoadAd(_kind, _adUnitId); }

    /// Stops a pending retry.
    void Dispose() override { CancelRetry(); }

    /// The placement of the last show; "init" before the first.
    const std::string& Location() const { return _location; }
    int RetryAttempt() const { return _retryAttempt; }
    bool IsInitialized() const { return _isInitialized; }

    // SDK notifications.
    void OnAdLoaded(const std::string& adUnitId, const Engine::AdMediationAdInfo& info) override {
        if (adUnitId != _adUnitId)
            return;
        _retryAttempt = 0;
        CancelRetry();
        _adLoaded.OnNext({info, _location});
    }
    void OnAdLoadFailed(const std::string& adUnitId, const Engine::AdMediationErrorInfo& error) override {
        if (adUnitId != _adUnitId)
            return;
        ++_retryAttempt;
        const double delay = RetryDelaySeconds(_retryAttempt);
        _onRewardedAdLoadFailed.OnNext({error, _location});
        CancelRetry();
        _disposeRetry = std::make_shared<Engine::CancellationTokenSource>();
        RetryAsync(this->weak_from_this(), delay, _disposeRetry->Token(), _loop).Forget();
    }
    void OnAdDisplayed(const std::string& adUnitId, const Engine::AdMediationAdInfo& info) override {
        if (adUnitId == _adUnitId)
            _adDisplayedEvent.OnNext({info, _location});
    }
    void OnAdDisplayFailed(const std::string& adUnitId, const Engine::AdMediationErrorInfo& error,
                           const Engine::AdMediationAdInfo& info) override {
        if (adUnitId != _adUnitId)
            return;
        _failedToDisplayEvent.OnNext({info, error, _location});
        // An advert that never showed ends its show here: otherwise game time stays stopped and
        // the requester waits for good.
        Complete(false);
        LoadRewardedAd();
    }
    void OnAdHidden(const std::string& adUnitId, const Engine::AdMediationAdInfo& info) override {
        if (adUnitId != _adUnitId)
            return;
        _onRewardAdHidden.OnNext({info, _location});
        Complete(false);
        LoadRewardedAd();
    }
    void OnAdReceivedReward(const std::string& adUnitId, const Engine::AdMediationAdInfo& info) override {
        if (adUnitId != _adUnitId || _kind != Engine::AdMediationAdKind::Rewarded)
            return;
        Pay(info);
    }
    /// On the SDK's worker: the payout waits for the next frame on the main thread.
    void OnAdRevenuePaid(const std::string& adUnitId, const Engine::AdMediationAdInfo& info) override {
        if (adUnitId != _adUnitId || _kind != Engine::AdMediationAdKind::Interstitial)
            return;
        PayOnMainThreadAsync(this->weak_from_this(), info, _loop).Forget();
    }

protected:
    AdsWrapper(std::shared_ptr<Engine::IAdMediationSdk> sdk, std::shared_ptr<Engine::PlayerLoop> loop,
               std::string adUnitId, Engine::AdMediationAdKind kind)
        : _sdk(std::move(sdk)), _loop(std::move(loop)), _adUnitId(std::move(adUnitId)), _kind(kind),
          _type(Engine::ToString(kind)) {
        if (!_sdk || !_loop)
            throw Engine::ArgumentNullException("An advert wrapper needs the ad-mediation SDK and the loop");
    }

    /// Takes the SDK's notifications of the wrapper's kind and loads the first advert.
    void InitWrapper() {
        _isInitialized = true;
        _sdk->SetAdListener(_kind, this->weak_from_this());
        LoadRewardedAd();
    }

    const std::shared_ptr<Engine::IAdMediationSdk>& Sdk() const { return _sdk; }

private:
    void Complete(bool paid) {
        if (auto action = std::exchange(_rewardAction, nullptr))
            action(paid);
    }
    void Pay(const Engine::AdMediationAdInfo& info) {
        Complete(true);
        _adFinished.OnNext({info, _location});
    }
    void CancelRetry() {
        if (auto retry = std::exchange(_disposeRetry, nullptr)) {
            retry->Cancel();
            retry->Dispose();
        }
    }

    static Engine::Task<> RetryAsync(std::weak_ptr<AdsWrapper> weak, double seconds, Engine::CancellationToken token,
                                     std::shared_ptr<Engine::PlayerLoop> loop) {
        co_await Engine::Delay(seconds, Engine::DelayType::Realtime, token, loop.get());
        if (auto self = weak.lock())
            self->LoadRewardedAd();
    }
    static Engine::Task<> PayOnMainThreadAsync(std::weak_ptr<AdsWrapper> weak, Engine::AdMediationAdInfo info,
                                               std::shared_ptr<Engine::PlayerLoop> loop) {
        co_await Engine::SwitchToMainThread({}, loop.get());
        if (auto self = weak.lock())
            self->Pay(info);
    }

    std::shared_ptr<Engine::IAdMediationSdk> _sdk;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::string _adUnitId;
    Engine::AdMediationAdKind _kind;
    std::string _type;
    Engine::Subject<Engine::Unit> _beforeAdsStarted;
    Engine::Subject<AdInfoEvent> _adLoaded;
    Engine::Subject<AdInfoEvent> _adFinished;
    Engine::Subject<AdInfoEvent> _adDisplayedEvent;
    Engine::Subject<AdErrorEvent> _onRewardedAdLoadFailed;
    Engine::Subject<AdInfoEvent> _onRewardAdHidden;
    Engine::Subject<AdDisplayFailedEvent> _failedToDisplayEvent;
    int _retryAttempt = 0;
    std::shared_ptr<Engine::CancellationTokenSource> _disposeRetry;
    std::function<void(bool)> _rewardAction;
    bool _isInitialized = false;
    std::string _location = "init";
};

} // namespace Tarnvale::Services::Ads
