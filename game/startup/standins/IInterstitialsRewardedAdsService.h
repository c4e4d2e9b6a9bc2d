#pragma once

#include <functional>
#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/hud/IInterstitialScreenReference.h"

namespace Tarnvale::Standins {

/// The timed interstitial adverts of a level.
class IInterstitialsRewardedAdsService {
public:
    using ShowScreen = std::function<void(int seconds, const Consumables::RewardAmountConfig& reward)>;

    virtual ~IInterstitialsRewardedAdsService() = default;
    virtual void Init(Gameplay::Hud::IInterstitialScreenReference& screen) = 0;
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
    /// Stores the HUD's three callbacks, replacing earlier ones: show-screen a configured time
    /// before an interstitial, force-hide when one comes due while the shop is open, and
    /// show-no-ads-icon.
    virtual void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                                     std::function<void(bool)> showNoAdsIcon) = 0;
    /// Stores the callback the service calls when the no-ads promotion is due.
    virtual void SubscribeShowScreenPromo(std::function<void()> action) = 0;
};

/// Least form: no interstitial is ever due; the HUD's callbacks are kept so a run can raise them.
/// The subscriptions stay out of the run's call log, which pins the start-up's service calls.
class InterstitialsRewardedAdsService : public StandinService, public IInterstitialsRewardedAdsService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IInterstitialsRewardedAdsService>;
    explicit InterstitialsRewardedAdsService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "InterstitialsRewardedAdsService") {}
    void Init(Gameplay::Hud::IInterstitialScreenReference&) override { Record("Init"); }
    Engine::Task<> Run(Engine::CancellationToken) override { return RecordAsync("Run"); }
    void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                             std::function<void(bool)> showNoAdsIcon) override {
        _showScreen = std::move(showScreen);
        _forceHide = std::move(forceHide);
        _showNoAdsIcon = std::move(showNoAdsIcon);
    }
    void SubscribeShowScreenPromo(std::function<void()> action) override {
        _showScreenPromo = std::move(action);
    }

    bool HasScreenCallbacks() const { return _showScreen && _forceHide && _showNoAdsIcon; }
    bool HasPromoCallback() const { return static_cast<bool>(_showScreenPromo); }
    /// What a real service would do when its timers fire; nothing before the HUD subscribed.
    void RaiseShowScreen(int seconds, const Consumables::RewardAmountConfig& reward) const {
        if (_showScreen)
            _showScreen(seconds, reward);
    }
    void RaiseForceHide() const {
        if (_forceHide)
            _forceHide();
    }
    void RaiseShowNoAdsIcon(bool show) const {
        if (_showNoAdsIcon)
            _showNoAdsIcon(show);
    }
    void RaiseShowScreenPromo() const {
        if (_showScreenPromo)
            _showScreenPromo();
    }

private:
    ShowScreen _showScreen;
    std::function<void()> _forceHide;
    std::function<void(bool)> _showNoAdsIcon;
    std::function<void()> _showScreenPromo;
};

} // namespace Tarnvale::Standins
