/*
 * Drives a level's timed interstitial: about once a second it compares the time since a shared
 * reference point with the configured interval, opens the pre-roll, shows the advert and pays the
 * reward. Init has to come before Run, which waits for the inventory weapon and then hands over to
 * RunLoopAsync. A show goes through ShowAsync to OnInterstitialEnded, which restarts the interval.
 * No timer is stopped while no advert is loaded or the shop is open; the reference point is pushed
 * forward instead.
 */
#include "game/services/ads/InterstitialsRewardedAdsService.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"

namespace Tarnvale::Services::Ads {

namespace {
// Dividing by 1000.0 keeps fractions: 1000 ms gives 1.0 s, and 250 ms would give 0.25 rather than
// 0.
constexpr double kUpdateSeconds = InterstitialsRewardedAdsService::UPDATE_INTERVAL / 1000.0;
constexpr std::chrono::milliseconds kUpdateSpan{InterstitialsRewardedAdsService::UPDATE_INTERVAL};
} // namespace

InterstitialsRewardedAdsService::InterstitialsRewardedAdsService(
    std::shared_ptr<RewardedAdsService> rewardedAdsService, std::shared_ptr<IInterstitialApplovinService> interstitialsRewarded,
    std::shared_ptr<Core::IConfigsService> configsService,
    std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
    std::shared_ptr<Consumables::ConsumablesService> consumablesService,
    std::shared_ptr<const Consumables::ConsumablesData> consumableData, std::shared_ptr<IInventoryWeapons> playerInventory,
    std::shared_ptr<IInterstitialToasts> toastsService,
    std::shared_ptr<IInterstitialSharedTimeService> interstitialSharedTimeService, std::shared_ptr<Engine::IUtcClock> clock,
    std::shared_ptr<Engine::PlayerLoop> loop, InterstitialArgs interstitialArgs)
    : _rewardedAdsService(std::move(rewardedAdsService)), _interstitialsRewarded(std::move(interstitialsRewarded)),
      _configsService(std::move(configsService)), _sharedPersistenceService(std::move(sharedPersistenceService)),
      _consumablesService(std::move(consumablesService)), _consumableData(std::move(consumableData)),
      _playerInventory(std::move(playerInventory)), _toastsService(std::move(toastsService)),
      _interstitialSharedTimeService(std::move(interstitialSharedTimeService)), _clock(std::move(clock)),
      _loop(std::move(loop)), _interstitialArgs(std::move(interstitialArgs)) {
    if (!_rewardedAdsService || !_interstitialsRewarded || !_configsService || !_sharedPersistenceService ||
        !_consumablesService || !_consumableData || !_playerInventory || !_toastsService ||
        !_interstitialSharedTimeService || !_clock || !_loop)
        throw Engine::ArgumentNullException("InterstitialsRewardedAdsService is missing a collaborator");
}

void InterstitialsRewardedAdsService::Init(IInterstitialScreenReference& interstitialScreenReference) {
    // Kept as a bare pointer and read on later passes of the loop, so the screen reference must
    // outlive the loop.
    _interstitialScreenReference = &interstitialScreenReference;
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _interstitialConfig =
        Core::ConfigsServiceExtension::Get<InterstitialConfig>(*_configsService, _interstitialArgs.ConfigId);
    // A refused record stays in place, so the shop reward and rate-us getters still serve it; only
    // Run stops early.
    if (auto error = FindInterstitialConfigError(_interstitialConfig, _interstitialArgs.ConfigId)) {
        // The level runs without the timed interstitial rather than fail on a bad record.
        Engine::Log::Error("[Interstitial] {}: the timed interstitial does not run", *error);
        _configRefused = true;
    }
    _interstitialPersistent = Persistence::PersistenceServiceExtension::GetOrAddComponent<
        Persistence::InterstitialPersistentComponent>(*_sharedPersistenceService, _interstitialArgs.InterstitialId);
    // Subscribed after the saved state is in place, because the handler reads it. The handler
    // captures this object's bare address, so the subscription must end, through Dispose, before
    // the object does.
    _disposables->Add(_rewardedAdsService->OnRewardedAdResultShownAsObservable()
                          .Where([](const RewardedAdResult& r) { return r.State == RewardedAdResultState::Success; })
                          .Subscribe([this](const RewardedAdResult&) {
                              // A new player's first session keeps its interval.
                              if (_interstitialPersistent->FirstTimePromo || _interstitialPersistent->Sessions > 1)
                                  _interstitialSharedTimeService->ResetTime();
                          }));
}

void InterstitialsRewardedAdsService::SubscribeShowScreen(ShowScreen showScreen, std::function<void()> forceHide,
                                                          std::function<void(bool)> showNoAdsIcon) {
    _showScreen = std::move(showScreen);
    _forceScreenHide = std::move(forceHide);
    _showNoAdsIcon = std::move(showNoAdsIcon);
}

bool InterstitialsRewardedAdsService::IsNoAdsPurchased() const {
    return _interstitialPersistent && _interstitialPersistent->IsBought();
}

int InterstitialsRewardedAdsService::Sessions() const {
    return _interstitialPersistent ? _interstitialPersistent->Sessions : 0;
}

void InterstitialsRewardedAdsService::Purchase() {
    if (!_interstitialPersistent)
        throw Engine::InvalidOperationException("InterstitialsRewardedAdsService.Purchase before Init");
    // Set before the save so that the write includes it. An advert already on screen still runs to
    // its end and pays, as the loop looks at the flag only at the start of a pass.
    _interstitialPersistent->SetIsBought(true);
    // A paid item must not wait for the next save of the shared storage.
    _sharedPersistenceService->Save();
}

void InterstitialsRewardedAdsService::Dispose() {
    if (_disposables)
        _disposables->Dispose();
}

// Either condition alone selects SecondTime: session 1 with an interstitial already paid, or
// session 2 with none. Only a first session with none paid gets FirstTime.
int InterstitialsRewardedAdsService::GetTime() const {
    return _interstitialPersistent->Sessions > 1 || _interstitialPersistent->FirstTimePromo ? _interstitialConfig.SecondTime
                                                                                             : _interstitialConfig.FirstTime;
}

// Moving the reference point forward lowers the result: 40 s elapsed becomes 39 s after AddTime of
// one second.
double InterstitialsRewardedAdsService::ElapsedSeconds() const {
    return std::chrono::duration<double>(_clock->UtcNow() - _interstitialSharedTimeService->LastShowTime()).count();
}

// Turns the saved 0-based level into a row number: level 2 looks for WeaponLevel 3, and no weapon
// counts as 1. The first matching row wins; without a match the last row is used, which is why the
// rows must not be empty.
Consumables::RewardAmountConfig InterstitialsRewardedAdsService::PickReward() const {
    const int level = _weaponInfo && _weaponInfo->Level ? _weaponInfo->Level->Value() + 1 : 1;
    const std::vector<InterstitialInfoConfig>& rows = _interstitialConfig.InterstitialInfo;
    const InterstitialInfoConfig* row = &rows.back();
    for (const InterstitialInfoConfig& candidate : rows)
        if (candidate.WeaponLevel == level) {
            row = &candidate;
            break;
        }
    // The result is used as a subscript, so this relies on Range leaving out its upper bound.
    const int index = Utils::Random::EngineRandom::Range(0, static_cast<int>(row->Rewards.size()));
    return row->Rewards[static_cast<std::size_t>(index)];
}

void InterstitialsRewardedAdsService::SetNoAdsIcon(bool shown) const {
    if (_showNoAdsIcon)
        _showNoAdsIcon(shown);
}

Engine::Task<> InterstitialsRewardedAdsService::Run(Engine::CancellationToken ct) {
    if (!_interstitialPersistent)
        throw Engine::InvalidOperationException("InterstitialsRewardedAdsService.Run before Init");
    SetNoAdsIcon(false);
    if (_configRefused)
        co_return;
    const std::optional<std::string> weaponType = _playerInventory->InventoryWeaponTypeId();
    if (!weaponType)
        throw Engine::InvalidOperationException("WeaponId not found");
    // Asks again after each delay until the player carries a weapon of this type, and waits one
    // delay even when the first answer has one. The level inside is a live property, so later
    // draws follow upgrades without asking again.
    while (true) {
        _weaponInfo = _playerInventory->GetWeaponUpgradeInfo(*weaponType);
        co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
        if (_weaponInfo)
            break;
    }
    if (_interstitialConfig.Enabled && !_interstitialPersistent->IsBought() && _interstitialPersistent->FirstTimePromo) {
        SetNoAdsIcon(true);
        // With ShowPromoOnSession at 3, the promo opens once the saved counter has reached 3, and
        // the count then starts over.
        if (_interstitialPersistent->SkipPromoSessions >= _interstitialConfig.ShowPromoOnSession) {
            if (_showPromo)
                _showPromo();
            _interstitialPersistent->SkipPromoSessions = 0;
        }
    }
    _preRollShown = false;
    co_await RunLoopAsync(ct);
    SetNoAdsIcon(false);
}

Engine::Task<> InterstitialsRewardedAdsService::RunLoopAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        if (!_interstitialConfig.Enabled || _interstitialPersistent->IsBought())
            co_return;
        // A pause leaves the reference point alone, so the interval goes on counting, unlike in
        // the two holds below.
        if (_isPaused) {
            co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
            continue;
        }
        if (!_interstitialsRewarded->IsRewardedAdReady()) {
            // The interval stands still while no advert is loaded.
            co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
            // Offsets the second just waited, so the elapsed time stays about where it was.
            _interstitialSharedTimeService->AddTime(kUpdateSpan);
            continue;
        }
        if (_interstitialScreenReference->ShopScreenActive()) {
            _interstitialSharedTimeService->AddTime(kUpdateSpan);
            // Runs on every pass while the shop is open, so the callback must bear repeated calls.
            // Clearing the flag below lets the pre-roll open again afterwards with a new reward.
            if (_forceScreenHide)
                _forceScreenHide();
            _preRollShown = false;
            co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
            continue;
        }
        // Drawn anew on each pass until the pre-roll opens, then frozen so that the reward on the
        // screen is the one paid.
        if (!_preRollShown)
            _reward = PickReward();
        const int time = GetTime();
        const double elapsed = ElapsedSeconds();
        // With an interval of 60 and ShowBefore 5, the screen opens on the first pass beyond 55 s;
        // at 55.4 the 4.6 s left are cut to 4. The flag keeps it to one opening per interval.
        if (!_preRollShown && elapsed > time - _interstitialConfig.ShowBefore) {
            if (_showScreen)
                _showScreen(static_cast<int>(time - elapsed), _reward);
            _preRollShown = true;
        }
        if (elapsed <= time) {
            co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
            continue;
        }
        if (_interstitialsRewarded->IsRewardedAdReady()) {
            co_await ShowAsync(ct);
            co_await Engine::Delay(kUpdateSeconds, Engine::DelayType::DeltaTime, ct, _loop.get());
            continue;
        }
        // Reached when the advert is no longer ready although it was at the top of the pass: the
        // interval starts over.
        _interstitialSharedTimeService->ResetTime();
        _preRollShown = false;
    }
}

Engine::Task<> InterstitialsRewardedAdsService::ShowAsync(Engine::CancellationToken ct) {
    // Shared with the callback rather than held by reference, so a result that arrives after this
    // coroutine has ended still writes to live memory. The empty optional means no answer yet,
    // which a plain bool could not tell from unpaid.
    auto paid = std::make_shared<std::optional<bool>>();
    _interstitialsRewarded->ShowRewardedAd([paid](bool result) { *paid = result; }, RewardedAdsLocation::Interstitial);
    auto ended = [paid] { return paid->has_value(); };
    co_await Engine::WaitUntil(ended, ct, Engine::PlayerLoopTiming::Update, _loop.get());
    OnInterstitialEnded(**paid);
}

void InterstitialsRewardedAdsService::OnInterstitialEnded(bool paid) {
    if (paid) {
        // Tested before the flag is set below, so the promo opens here only for the first paid
        // interstitial; later ones depend on the session counter in Run.
        if (!_interstitialPersistent->FirstTimePromo) {
            SetNoAdsIcon(true);
            if (_showPromo)
                _showPromo();
        }
        _interstitialPersistent->FirstTimePromo = true;
        _consumablesService->TryGiveAmount(_reward, Consumables::TransactionSource("RewardedAd", "Interstitial"), 1.0f);
        const Consumables::ConsumableData* data = _consumableData->GetData(_reward.Name);
        const std::optional<glm::vec3> player = _toastsService->PlayerPosition();
        // Missing consumable data or a missing player costs only the toasts; the reward has
        // already been given.
        if (data && player) {
            // An amount of 50 with MaxFlyups 10 flies 10 icons, an amount of 3 flies 3; the amount
            // given is not capped.
            const int flyups = std::min(_reward.Amount, _interstitialConfig.MaxFlyups);
            for (int i = 0; i < flyups; ++i)
                _toastsService->ShowConsumableFlyToast(data->Id()->GetGuid(), *player + glm::vec3(0, 2, 0), *player);
        }
    }
    // Done for unpaid shows too, so a failed one waits a full interval before the next try.
    _preRollShown = false;
    _interstitialSharedTimeService->ResetTime();
}

} // namespace Tarnvale::Services::Ads
