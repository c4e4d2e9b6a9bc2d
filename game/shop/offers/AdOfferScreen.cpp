/*
 * Runs a timed ad offer from the draw to the claim. AdOfferWorkAsync waits, has CalculateRewards
 * put a draw into _reward and shows the HUD button with it; OnRun later hands that same _reward to
 * the screen. A claim there empties _reward through the callback, OnStop takes the empty value as
 * the sign to hide the button, and the hidden button ends the current round of the cycle. The
 * presenter's Init belongs before the cycle: without it the offer counts as never shown and the
 * flag is not stored.
 */
#include "game/shop/offers/AdOfferScreen.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buildings/ui/trade/TradePlayerWeaponLevel.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/IRandom.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/services/ads/RewardedAdResult.h"
#include "game/services/ads/RewardedAdsService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Shop::Offers {

namespace {
// Null when there is no catalogue or no entry for the name. The pointer leads into the catalogue's
// own entry, so it must not be kept longer than that data.
const std::string* SpriteOf(const Consumables::ConsumablesData* data, const std::string& name) {
    const Consumables::ConsumableData* consumable = data ? data->GetData(name) : nullptr;
    return consumable ? &consumable->Sprite() : nullptr;
}

void RebuildLayout(Engine::RectTransform* root) {
    if (root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}
} // namespace

// Subscriptions and services are left empty, so a copy never disposes another screen's
// subscriptions and needs its own Init before Run.
AdOfferScreen::AdOfferScreen(const AdOfferScreen& other)
    : Gameplay::Ui::ScreenBase(other), _root(other._root), _backgroundButton(other._backgroundButton), _pool(other._pool),
      _rewardPanel(other._rewardPanel), _rewardedAdButton(other._rewardedAdButton), _rewardImage(other._rewardImage),
      _rewardSecondImage(other._rewardSecondImage), _amountText(other._amountText), _title(other._title),
      _localizedText(other._localizedText) {}

const Engine::FieldList<AdOfferScreen>& AdOfferScreen::Fields() {
    using S = AdOfferScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("AdOfferScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_pool", &S::_pool)
                                                   .Field("_rewardPanel", &S::_rewardPanel)
                                                   .Field("_rewardedAdButton", &S::_rewardedAdButton)
                                                   .Field("_rewardImage", &S::_rewardImage)
                                                   .Field("_rewardSecondImage", &S::_rewardSecondImage)
                                                   .Field("_amountText", &S::_amountText)
                                                   .Field("_title", &S::_title)
                                                   .Field("_localizedText", &S::_localizedText);
    return fields;
}

Engine::Observable<Engine::Unit> AdOfferScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void AdOfferScreen::Init(std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                         std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
                         std::shared_ptr<Consumables::ConsumablesService> consumablesService, const Core::ScriptableId& adOfferId) {
    _rewardedAdsService = std::move(rewardedAdsService);
    _consumablesData = std::move(consumablesData);
    _consumablesService = std::move(consumablesService);
    _adOfferId = adOfferId;
    // The parameters were moved from above, so the panel and the button are given the members
    // instead.
    if (_rewardPanel)
        _rewardPanel->Init(_pool, _consumablesData);
    if (_rewardedAdButton)
        _rewardedAdButton->Init(_rewardedAdsService, _adOfferId, Placement);
    if (_title)
        _title->SetText(_localizedText.LocalizeText(_title->GetText()));
}

// An unknown consumable sets an empty sprite name instead of leaving the picture of an earlier
// reward in place.
void AdOfferScreen::SetRewards(const Consumables::RewardAmountConfig& reward) {
    if (_rewardSecondImage) {
        const std::string* sprite = SpriteOf(_consumablesData.get(), reward.Name);
        _rewardSecondImage->SetSpriteName(sprite ? *sprite : std::string());
    }
    if (_amountText)
        _amountText->SetText(std::to_string(reward.Amount));
}

void AdOfferScreen::Run(const Consumables::RewardAmountConfig& reward, const std::string& rewardSprite,
                        std::function<void()> callback) {
    if (!_consumablesService || !_rewardedAdButton)
        throw Engine::InvalidOperationException("AdOfferScreen.Run before Init");
    // Drops the subscriptions of an earlier Run, so that one click or one advert result is not
    // handled twice.
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    RebuildLayout(_root);
    if (_rewardPanel)
        _rewardPanel->Clear();
    SetRewards(reward);
    if (_rewardImage)
        _rewardImage->SetSpriteName(rewardSprite);
    _rewardedAdButton->Run();
    if (_backgroundButton)
        _backgroundButton->SetInteractable(true);
    // From this click on the backdrop no longer closes the screen; the next Run makes it
    // interactable again.
    _disposable->Add(Gameplay::Ui::ClickStreams::Of(_rewardedAdButton->Button()).Subscribe([this](const Engine::Unit&) {
        ScreenAction(RewardAction);
        if (_backgroundButton)
            _backgroundButton->SetInteractable(false);
    }));
    // Held by pointer because the advert handler and the claim handler nested in it both capture
    // it and share the one callback.
    auto onClaim = std::make_shared<std::function<void()>>(std::move(callback));
    _disposable->Add(_rewardedAdButton->OnRewardedAdShownAsObservable().Subscribe(
        [this, reward, onClaim](const Services::Ads::RewardedAdResult& result) {
            // Any result but success closes the screen with nothing given. The callback is not
            // called, so the presenter keeps _reward and the button can offer it again while its
            // time lasts.
            if (result.State != Services::Ads::RewardedAdResultState::Success) {
                CloseInteract();
                return;
            }
            if (_rewardPanel)
                _rewardPanel->SetInfo(reward);
            // Game time is held by the presenter's one pause for the whole run: the advert's own
            // pause and resume leave it paused.
            if (_claimDisposable)
                _claimDisposable->Dispose();
            // The claim has its own bag, apart from the one for the advert, so the claim handler
            // can end its subscription without touching the rest of the run.
            _claimDisposable = std::make_shared<Engine::CompositeDisposable>();
            if (!_rewardPanel)
                return;
            _claimDisposable->Add(_rewardPanel->OnClickButtonAsObservable().Subscribe([this, reward, onClaim](const Engine::Unit&) {
                // The subscription ends before the reward is given, so a second click cannot claim
                // again. The callback comes before closing because OnStop looks at whether _reward
                // is still set.
                if (_claimDisposable)
                    _claimDisposable->Dispose();
                _consumablesService->TryGiveAmount(reward, Consumables::TransactionSource("RewardedAd", "RV"), 1.0f);
                if (*onClaim)
                    (*onClaim)();
                CloseInteract();
            }));
        }));
    RebuildLayout(_root);
}

// Each bag is moved out before it is disposed, which leaves the member null: a repeated call, from
// OnStop and then OnDestroy, has no bag left to dispose.
void AdOfferScreen::Clear() {
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    if (auto bag = std::move(_claimDisposable))
        bag->Dispose();
    if (_rewardPanel)
        _rewardPanel->Clear();
    if (_rewardedAdButton)
        _rewardedAdButton->Clear();
}

// The checks stand here because later methods dereference the data, its two ids and these services
// without testing them. PlayerInput is left out, since OnRun tests it itself.
AdOfferScreenPresenter::AdOfferScreenPresenter(Gameplay::Ui::ScreenFactory& factory, AdOfferServices services,
                                               std::shared_ptr<const AdOfferData> data, AdOfferConfig config)
    : ScreenPresenterBase(factory), _services(std::move(services)), _data(std::move(data)), _config(std::move(config)) {
    if (!_data || !_data->AdOfferId || !_data->WeaponTypeId)
        throw Engine::ArgumentNullException("AdOfferScreenPresenter needs an AdOfferData with its _id and _weaponTypeId");
    if (!_services.RewardedAds || !_services.Consumables || !_services.ConsumablesData || !_services.Time ||
        !_services.LevelPersistence || !_services.World || !_services.Random)
        throw Engine::ArgumentNullException("AdOfferScreenPresenter needs its services");
}

// Covers a presenter destroyed while its screen is still running. After a normal OnStop both
// _paused and _blockInput are already clear, so time is not resumed a second time.
AdOfferScreenPresenter::~AdOfferScreenPresenter() {
    if (_paused)
        _services.Time->Resume();
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

void AdOfferScreenPresenter::Init() {
    _persistent = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::AdOfferPersistentComponent>(
        *_services.LevelPersistence, *_data->AdOfferId);
}

bool AdOfferScreenPresenter::OfferShown() const { return _persistent && _persistent->Value(); }

// Time is taken off after each yielded frame, so the wait ends on the first frame that reaches or
// passes the target. With 0 or less it returns without yielding.
Engine::Task<> AdOfferScreenPresenter::WaitGameTime(float seconds, Engine::CancellationToken ct) {
    // Game time: a frame of a paused game counts nothing.
    while (seconds > 0) {
        co_await Engine::Yield(ct);
        seconds -= _services.Time->GetDeltaTime();
    }
}

Engine::Task<> AdOfferScreenPresenter::AdOfferWorkAsync(Gameplay::Hud::AdOfferButton& adOfferButton, Engine::CancellationToken ct) {
    _button = &adOfferButton;
    Gameplay::Ui::TimeProgressPanel* bar = adOfferButton.TimeProgressPanel();
    auto show = [&adOfferButton, bar](bool active) {
        adOfferButton.SetActive(active);
        if (bar)
            bar->GetGameObject()->SetActive(active);
    };
    show(false);
    // The saved flag picks the delay: FirstDelay until an offer has been put up once in this
    // storage, StartDelay from then on.
    int startDelay = OfferShown() ? _config.StartDelay : _config.FirstDelay;
    co_await WaitGameTime(static_cast<float>(startDelay), ct);
    while (!ct.IsCancellationRequested()) {
        show(false);
        // A positive opening delay replaces the wait before the first offer. With an opening delay
        // of 60 and TimeBeforeShow of 30, the first offer comes after 60 seconds, and each later
        // round waits 30 because startDelay has been set to 0 by then.
        co_await WaitGameTime(startDelay > 0 ? 0.0f : static_cast<float>(_config.TimeBeforeShow), ct);
        const std::optional<Consumables::RewardAmountConfig> reward = co_await CalculateRewards(ct);
        if (!reward)
            continue;
        if (_persistent)
            _persistent->SetValue(true);
        startDelay = 0;
        if (const std::string* sprite = SpriteOf(_services.ConsumablesData.get(), reward->Name))
            adOfferButton.SetIcon(*sprite);
        adOfferButton.SetAmount(reward->Amount);
        show(true);
        const float showTime = static_cast<float>(_config.ShowTime);
        if (bar)
            bar->SetTime(0, showTime, true, 0);
        float timeLeft = showTime;
        // A round ends when its time runs out or when the button goes inactive, as OnStop makes it
        // after a claim. While the screen is open the pause holds the countdown where it is.
        while (timeLeft > 0 && adOfferButton.GetGameObject()->ActiveSelf()) {
            co_await Engine::Yield(ct);
            timeLeft -= _services.Time->GetDeltaTime();
            if (bar)
                bar->SetTime(timeLeft, showTime, true, 0);
        }
        // An offer that was not taken lapses here, so its reward cannot be carried into the next
        // wait.
        _reward.reset();
    }
}

std::optional<Consumables::RewardAmountConfig> AdOfferScreenPresenter::Roll(const AdOfferConfig& config, int weaponLevel, int number,
                                                                            Utils::Random::IRandom& random) {
    const auto row = std::find_if(config.AdOfferInfo.begin(), config.AdOfferInfo.end(),
                                  [weaponLevel](const AdOfferInfoConfig& info) { return info.WeaponLevel == weaponLevel; });
    if (row == config.AdOfferInfo.end() || row->Rewards.empty())
        return std::nullopt;
    // Of the numbers 0 to 99, 81 lead to tier 2, 10 to tier 1 and 9 to tier 0.
    std::size_t tier = number <= 80 ? 2 : number <= 90 ? 1 : 0;
    // A row of two tiers turns tier 2 into 1, so number 50 then reads the last tier, and the
    // shuffle below, which tests for 2, is skipped.
    if (tier >= row->Rewards.size())
        tier = row->Rewards.size() - 1;
    // A copy, because the shuffle reorders it and the config must keep its order for later draws.
    // The empty check also protects the shuffle, where size() - 1 would wrap round to a huge
    // index.
    std::vector<Consumables::RewardAmountConfig> rewards = row->Rewards[tier];
    if (rewards.empty())
        return std::nullopt;
    if (tier == 2)
        for (std::size_t i = rewards.size() - 1; i > 0; --i) {
            // Swaps each place, from the last down, with a random one at or before it. At i = 2 a
            // draw of 1.7 out of 3 gives j = 1; min keeps a draw of exactly 3 from pointing past
            // i.
            const auto j = std::min(i, static_cast<std::size_t>(random.NextFloat(static_cast<float>(i + 1))));
            std::swap(rewards[i], rewards[j]);
        }
    Consumables::RewardAmountConfig reward;
    reward.Name = rewards.front().Name;
    reward.Amount = rewards.front().Amount;
    return reward;
}

Engine::Task<std::optional<Consumables::RewardAmountConfig>> AdOfferScreenPresenter::CalculateRewards(Engine::CancellationToken ct) {
    // A drawn amount of 0 or less draws again; content whose tiers hold no amount above 0 is
    // refused before the cycle starts, so this ends.
    while (true) {
        // Asked again for every draw, so a level gained between two draws counts for the next one.
        const int level = co_await Gameplay::Buildings::TradePlayerWeaponLevelAsync(*_services.World, *_data->WeaponTypeId, ct);
        // Cuts the fraction off, so 80.9 still counts as 80; min keeps a draw of exactly 100
        // within the range Roll expects.
        const int number = std::min(99, static_cast<int>(_services.Random->NextFloat(100.0f)));
        _reward = Roll(_config, level, number, *_services.Random);
        if (!_reward || _reward->Amount > 0)
            co_return _reward;
    }
}

void AdOfferScreenPresenter::OnRun(Engine::CancellationToken) {
    if (_services.PlayerInput)
        _blockInput = _services.PlayerInput->BlockInput();
    // One pause for the whole run, resumed once at the stop.
    if (!_paused) {
        _services.Time->Pause();
        _paused = true;
    }
    AdOfferScreen& screen = *Screen();
    screen.Init(_services.RewardedAds, _services.ConsumablesData, _services.Consumables, *_data->AdOfferId);
    // The reward must have been drawn by the cycle and be neither claimed nor lapsed; the screen
    // never draws one itself.
    if (!_reward)
        throw Engine::InvalidOperationException("rewards not found");
    const Consumables::ConsumableData* consumable = _services.ConsumablesData->GetData(_reward->Name);
    // The offer's own large picture comes first, then the catalogue's sprite for the consumable.
    const std::string* picture = consumable && consumable->Id() ? _data->GetIcon(*consumable->Id()) : nullptr;
    if (!picture && consumable)
        picture = &consumable->Sprite();
    screen.Run(*_reward, picture ? *picture : std::string(), [this] { RemoveRewards(); });
}

void AdOfferScreenPresenter::OnStop() {
    if (AdOfferScreen* screen = Screen())
        screen->Clear();
    // The flag is cleared together with the one Resume, so neither a second stop nor the
    // destructor can resume time that something else has paused.
    if (_paused) {
        _paused = false;
        _services.Time->Resume();
    }
    if (auto block = std::move(_blockInput))
        block->Dispose();
    // Only a claim empties _reward while the screen holds game time. Closing without one leaves
    // the button up for the rest of its time.
    if (!_reward && _button)
        _button->SetActive(false);
}

} // namespace Tarnvale::Shop::Offers
