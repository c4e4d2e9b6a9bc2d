#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/services/ads/IApplovinService.h"
#include "game/services/ads/IInterstitialSharedTimeService.h"
#include "game/services/ads/IInterstitialToasts.h"
#include "game/services/ads/IInterstitialsRewardedAdsService.h"
#include "game/services/ads/IInventoryWeapons.h"
#include "game/services/ads/InterstitialArgs.h"
#include "game/services/ads/InterstitialConfig.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Persistence {
class InterstitialPersistentComponent;
}

namespace Tarnvale::Services::Ads {

/// The timed rewarded interstitial of a level: once a second it checks the interval (FirstTime for
/// a new player, else SecondTime, held while no advert is loaded or the shop is open), opens the
/// pre-roll ShowBefore seconds ahead, shows the advert at "interstitital" and pays a reward drawn
/// by the inventory weapon's level under ("RewardedAd", "Interstitial"). It owns the no-ads flag;
/// once that is set the loop ends. Level scene; the interval's reference point is run-wide.
class InterstitialsRewardedAdsService final : public IInterstitialsRewardedAdsService {
public:
    static constexpr int UPDATE_INTERVAL = 1000;

    using Inject = Engine::Inject<RewardedAdsService, IInterstitialApplovinService, Core::IConfigsService,
                                  Persistence::SharedPersistenceService, Consumables::ConsumablesService,
                                  Consumables::ConsumablesData, IInventoryWeapons, IInterstitialToasts,
                                  IInterstitialSharedTimeService, Engine::IUtcClock, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IInterstitialsRewardedAdsService, IInterstitialRateUs, Engine::IDisposable>;

    InterstitialsRewardedAdsService(std::shared_ptr<RewardedAdsService> rewardedAdsService,
                                    std::shared_ptr<IInterstitialApplovinService> interstitialsRewarded,
                                    std::shared_ptr<Core::IConfigsService> configsService,
                                    std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                                    std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                                    std::shared_ptr<const Consumables::ConsumablesData> consumableData,
                                    std::shared_ptr<IInventoryWeapons> playerInventory,
                                    std::shared_ptr<IInterstitialToasts> toastsService,
                                    std::shared_ptr<IInterstitialSharedTimeService> interstitialSharedTimeService,
                                    std::shared_ptr<Engine::IUtcClock> clock, std::shared_ptr<Engine::PlayerLoop> loop,
                                    InterstitialArgs interstitialArgs);

    void Init(IInterstitialScreenReference& interstitialScreenReference) override;
    Engine::Task<> Run(Engine::CancellationToken ct) override;
    void SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                             std::function<void(bool)> showNoAdsIcon) override;
    void SubscribeShowScreenPromo(std::function<void()> showPromo) override { _showPromo = std::move(showPromo); }
    bool IsNoAdsPurchased() const override;
    bool Activated() const override { return _interstitialConfig.Enabled; }
    const std::vector<Consumables::RewardAmountConfig>& ShopReward() const override {
        return _interstitialConfig.ShopReward;
    }
    int MaxFlyups() const override { return _interstitialConfig.MaxFlyups; }
    void Purchase() override;
    const InterstitialConfig& RateUsConfig() const override { return _interstitialConfig; }
    int Sessions() const override;
    void Dispose() override;

    /// The debug panel's advert switch: while set, the loop opens and shows nothing.
    void Pause(bool paused) { _isPaused = paused; }

private:
    int GetTime() const;
    double ElapsedSeconds() const;
    Consumables::RewardAmountConfig PickReward() const;
    void OnInterstitialEnded(bool paid);
    void SetNoAdsIcon(bool shown) const;
    Engine::Task<> RunLoopAsync(Engine::CancellationToken ct);
    Engine::Task<> ShowAsync(Engine::CancellationToken ct);

    std::shared_ptr<RewardedAdsService> _rewardedAdsService;
    std::shared_ptr<IInterstitialApplovinService> _interstitialsRewarded;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<const Consumables::ConsumablesData> _consumableData;
    std::shared_ptr<IInventoryWeapons> _playerInventory;
    std::shared_ptr<IInterstitialToasts> _toastsService;
    std::shared_ptr<IInterstitialSharedTimeService> _interstitialSharedTimeService;
    std::shared_ptr<Engine::IUtcClock> _clock;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    InterstitialArgs _interstitialArgs;

    IInterstitialScreenReference* _interstitialScreenReference = nullptr;
    std::shared_ptr<Persistence::InterstitialPersistentComponent> _interstitialPersistent;
    InterstitialConfig _interstitialConfig;
    /// Set when the record cannot run the loop (logged at Init).
    bool _configRefused = false;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;

    ShowScreen _showScreen;
    std::function<void()> _forceScreenHide;
    std::function<void(bool)> _showNoAdsIcon;
    std::function<void()> _showPromo;
    bool _isPaused = false;

    std::optional<WeaponUpgradeInfo> _weaponInfo;
    /// The pre-roll screen is up for the current interval, with `_reward`.
    bool _preRollShown = false;
    Consumables::RewardAmountConfig _reward;
};

} // namespace Tarnvale::Services::Ads
