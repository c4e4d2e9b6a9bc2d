/*
 * Drives a star prompt that can end in a reward. Init hands over the services and prepares the
 * panel, Run subscribes the buttons and fills the reward list from pooled views, and Clear undoes
 * what Run set up. A star click goes through OnStarClicked, which repaints the row, reports to the
 * rating service and, after a wait, puts the first configured reward on the panel; the panel's
 * click then grants that row and closes. The subscriptions share one bag and the waits share one
 * cancellation source, both renewed by each Run.
 */
#include "game/presentation/ads/RateUsScreen.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/services/ads/InterstitialConfig.h"
#include "game/services/ratings/IRateUsService.h"

namespace Tarnvale::Gameplay::Ui::Ads {

const Engine::FieldList<StarButton>& StarButton::Fields() {
    static const Engine::FieldList<StarButton> fields =
        Engine::FieldList<StarButton>("StarButton").Field("Button", &StarButton::Button).Field("Image", &StarButton::Image);
    return fields;
}

// The services, catalogue, pooled views, subscriptions and loop are not copied, so a copy needs
// its own Init before Run.
RateUsScreen::RateUsScreen(const RateUsScreen& other)
    : ScreenBase(other), _backgroundButton(other._backgroundButton), _laterButton(other._laterButton),
      _rateField(other._rateField), _descriptionField(other._descriptionField), _laterField(other._laterField),
      _starFilledSprite(other._starFilledSprite), _starEmptySprite(other._starEmptySprite),
      _consumableContainer(other._consumableContainer), _adOfferScreenRewardPanel(other._adOfferScreenRewardPanel),
      _pool(other._pool), _starButtons(other._starButtons) {}

const Engine::FieldList<RateUsScreen>& RateUsScreen::Fields() {
    using S = RateUsScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("RateUsScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_laterButton", &S::_laterButton)
                                                   .Field("_rateField", &S::_rateField)
                                                   .Field("_descriptionField", &S::_descriptionField)
                                                   .Field("_laterField", &S::_laterField)
                                                   .Field("_starFilledSprite", &S::_starFilledSprite)
                                                   .Field("_starEmptySprite", &S::_starEmptySprite)
                                                   .Field("_consumableContainer", &S::_consumableContainer)
                                                   .Field("_adOfferScreenRewardPanel", &S::_adOfferScreenRewardPanel)
                                                   .Field("_pool", &S::_pool)
                                                   .Field("_starButtons", &S::_starButtons);
    return fields;
}

void RateUsScreen::Init(Services::Ratings::IRateUsService& rateUsService,
                        std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                        ::Tarnvale::Consumables::ConsumablesService& consumablesService) {
    _rateField.SetLocalizedText();
    _descriptionField.SetLocalizedText();
    _laterField.SetLocalizedText();
    _rateUsService = &rateUsService;
    _consumablesService = &consumablesService;
    // The parameter is null after this move, so the panel below must be given the member.
    _consumablesData = std::move(consumablesData);
    if (_adOfferScreenRewardPanel) {
        _adOfferScreenRewardPanel->Init(_pool, _consumablesData);
        _adOfferScreenRewardPanel->Clear();
    }
}

Engine::Observable<Engine::Unit> RateUsScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(ClickStreams::Of(_backgroundButton));
}

void RateUsScreen::Run() {
    if (!_rateUsService || !_consumablesService)
        throw Engine::InvalidOperationException("RateUsScreen.Run before Init");
    _disposables = std::make_shared<Engine::CompositeDisposable>();
    // A cancelled source stays cancelled, and Clear cancels it, so without a fresh one the reward
    // waits of a second run would end at once.
    _rewardShow = Engine::CancellationTokenSource();
    _disposables->Add(ClickStreams::Of(_laterButton).Subscribe([this](const Engine::Unit&) {
        ScreenAction(LatterScreenAction);
        _rateUsService->Later();
        CloseInteract();
    }));
    // Every close counts as "later": the close button, the background, and the closes of the
    // later button and the claim.
    _disposables->Add(OnCloseButtonClickAsObservable().Subscribe([this](const Engine::Unit&) {
        ScreenAction(LatterScreenAction);
        _rateUsService->Later();
    }));
    // Each handler captures its own copy of i, the zero-based star index. The task is not awaited;
    // OnStarClicked handles its own cancellation.
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        _disposables->Add(ClickStreams::Of(_starButtons[i].Button).Subscribe([this, i](const Engine::Unit&) {
            OnStarClicked(static_cast<int>(i)).Forget();
        }));
    ListRewards();
    if (_adOfferScreenRewardPanel)
        _disposables->Add(_adOfferScreenRewardPanel->OnClickButtonAsObservable().Subscribe([this](const Engine::Unit&) {
            // The config is read at the click, and the row paid is the first, the same one
            // OnStarClicked puts on the panel. With no rows nothing is given, but the screen still
            // closes.
            const auto& rewards = _rateUsService->RateUsConfig().RateUsRewards;
            if (!rewards.empty())
                _consumablesService->TryGiveAmount(rewards.front(), ::Tarnvale::Consumables::TransactionSource("RewardedAd", "RV"),
                                                   1.0f);
            CloseInteract();
        }));
}

void RateUsScreen::ListRewards() {
    if (!_pool || !_consumablesData)
        return;
    for (const auto& reward : _rateUsService->RateUsConfig().RateUsRewards) {
        UiConsumableItemInfo* info = AdOfferScreenRewardPanel::TakeItemView(*_pool, _consumableContainer);
        if (!info)
            continue;
        // Recorded before the catalogue lookup, so that Clear returns the view to the pool even
        // when the reward has no entry. Such a row still shows its amount and just gets no icon
        // here.
        _itemInfos.push_back(info);
        info->SetAmount(reward.Amount);
        if (const auto* data = _consumablesData->GetData(reward.Name))
            info->SetIcon(data->Sprite());
        else
            Engine::Log::Error("RateUsScreen: the reward '{}' is not in the level's catalogue.", reward.Name);
    }
}

void RateUsScreen::OnDestroy() {
    _rewardShow.Cancel();
    ScreenBase::OnDestroy();
}

void RateUsScreen::Clear() {
    // Waits are cancelled first, so that none of them can fill the panel again after it is emptied
    // below.
    _rewardShow.Cancel();
    if (_adOfferScreenRewardPanel)
        _adOfferScreenRewardPanel->Clear();
    for (UiConsumableItemInfo* info : _itemInfos)
        if (_pool && info)
            _pool->Push(info->GetGameObject());
    _itemInfos.clear();
    // The bag is null before the first Run and after this move, so an early or repeated Clear
    // skips the disposal.
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

Engine::Task<> RateUsScreen::OnStarClicked(int starIndex) {
    UpdateStarVisuals(starIndex);
    // The last index is the top rating: with five stars, index 4 asks for a review and indexes 0
    // to 3 only call WasShown. The size is cast to int before the subtraction, so an empty list
    // gives -1 and not a huge unsigned number.
    if (starIndex < static_cast<int>(_starButtons.size()) - 1) {
        _rateUsService->WasShown();
    } else {
        ScreenAction(ScreenParameters::Rate);
        _rateUsService->RequestReview({});
    }
    // Taken before the wait, so this call stays tied to the source of its own run even if a later
    // Run replaces it.
    const Engine::CancellationToken ct = _rewardShow.Token();
    try {
        co_await Engine::Delay(DeleayRewardShowSeconds, Engine::DelayType::UnscaledDeltaTime, ct, _loop);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    const auto& rewards = _rateUsService->RateUsConfig().RateUsRewards;
    if (_adOfferScreenRewardPanel && !rewards.empty())
        _adOfferScreenRewardPanel->SetInfo(rewards.front());
}

void RateUsScreen::UpdateStarVisuals(int currentRating) {
    // With currentRating 2, stars 0, 1 and 2 are filled and the rest are empty, so a lower second
    // choice also empties stars filled before.
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        if (Engine::Image* image = _starButtons[i].Image)
            image->SetSpriteName(static_cast<int>(i) <= currentRating ? _starFilledSprite : _starEmptySprite);
}

} // namespace Tarnvale::Gameplay::Ui::Ads
