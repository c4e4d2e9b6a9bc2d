/*
 * Offers a reward through a free button, a rewarded ad or a price in hard currency. Init stores
 * the services and has to come before Run, since the ad and price buttons are not followed without
 * them. Each Run clears the previous offer, sets the label, icon and buttons, and gathers its
 * subscriptions in `_disposables`. The overload with a label leaves the granting to `onSuccess`;
 * the one with a reward list gives a drawn reward itself after an ad and hands the list to the
 * price click.
 */
#include "game/presentation/popups/RewardOptionPopupScreen.h"

#include <cstddef>
#include <string>
#include <utility>

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/utils/random/IRandom.h"
#include "game/localization/DynamicLocalizationExtension.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<RewardOptionPopupScreen>& RewardOptionPopupScreen::Fields() {
    using S = RewardOptionPopupScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("RewardOptionPopupScreen")
                                                   .Base(PopupScreenBase::Fields())
                                                   .Field("_label", &S::_label)
                                                   .Field("_rewardIcon", &S::_rewardIcon)
                                                   .Field("_freeButton", &S::_freeButton)
                                                   .Field("_freeField", &S::_freeField)
                                                   .Field("_rewardedAdButton", &S::_rewardedAdButton)
                                                   .Field("_priceButton", &S::_priceButton);
    return fields;
}

// Copies the registered fields only. Services, the current offer and subscriptions are not taken
// over, so a copy needs its own Init and Run.
RewardOptionPopupScreen::RewardOptionPopupScreen(const RewardOptionPopupScreen& other)
    : PopupScreenBase(other), _label(other._label), _rewardIcon(other._rewardIcon), _freeButton(other._freeButton), _freeField(other._freeField),
      _rewardedAdButton(other._rewardedAdButton), _priceButton(other._priceButton) {}

// The ad handler of the reward-list Run holds a raw `this`, so subscriptions end while the members
// are still alive.
RewardOptionPopupScreen::~RewardOptionPopupScreen() {
    _disposables.Clear();
}

// After copying, the pointers still name the source's widgets; the map turns them into the copy's
// own. In `_freeField` only the text pointer needs this.
void RewardOptionPopupScreen::OnCopied(const Engine::CopyMap& map) {
    PopupScreenBase::OnCopied(map);
    _label = map.MapAs(_label);
    _rewardIcon = map.MapAs(_rewardIcon);
    _freeButton = map.MapAs(_freeButton);
    _freeField.Text = map.MapAs(_freeField.Text);
    _rewardedAdButton = map.MapAs(_rewardedAdButton);
    _priceButton = map.MapAs(_priceButton);
}

// Stores its arguments without touching a widget, so new services take effect at the next Run.
void RewardOptionPopupScreen::Init(std::shared_ptr<Hud::GameplayScreenPresenter> gameplayScreenPresenter,
                                   std::shared_ptr<Consumables::ConsumablesService> consumablesService,
                                   std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                                   const Core::ScriptableId& rewardAdId) {
    _gameplayScreenPresenter = std::move(gameplayScreenPresenter);
    _consumablesService = std::move(consumablesService);
    _rewardedAdsService = std::move(rewardedAdsService);
    _rewardAdId = rewardAdId;
}

void RewardOptionPopupScreen::Run(const Localization::DynamicLocalizationBinding* label, const std::string& fallback,
                                  const Consumables::RewardAmountConfig& price, const std::string& location,
                                  std::function<void()> onSuccess, bool isNoAds) {
    // Ends the previous offer first, so a reused popup cannot call an earlier `onSuccess`.
    Clear();
    _price = price;
    // The binding is copied into the member, so it does not depend on the caller's pointer after
    // Run returns.
    _labelBinding = label ? *label : Localization::DynamicLocalizationBinding();
    ShowRewardIcon(nullptr);
    if (_label) {
        if (label)
            Localization::DynamicLocalizationExtension::TryLocalizeAndAssignText(_labelBinding, _label, fallback);
        else
            _label->SetText(fallback);
    }
    // The button handlers share this one function. Each tests it before the call, because calling
    // an empty std::function throws.
    auto callback = std::make_shared<std::function<void()>>(std::move(onSuccess));
    if (_freeButton)
        _freeButton->GetGameObject()->SetActive(isNoAds);
    if (_rewardedAdButton)
        _rewardedAdButton->SetActive(!isNoAds);
    // The reward list is empty because this overload has no rewards of its own. Null data is
    // harmless: RunPrice returns before using it when the service is missing.
    RunPrice(_consumablesService ? &_consumablesService->Data() : nullptr, {}, isNoAds, callback);
    if (isNoAds) {
        _freeField.SetLocalizedText();
        _disposables.Add(ClickStreams::Of(_freeButton).Subscribe([callback](const Engine::Unit&) {
            if (*callback)
                (*callback)();
        }));
        return;
    }
    // The price click is already subscribed here, so it works without an ad button or ad service.
    if (!_rewardedAdButton || !_rewardedAdsService)
        return;
    _rewardedAdButton->Init(_rewardedAdsService, _rewardAdId, location);
    _rewardedAdButton->Run();
    // Results other than Success are filtered out and leave the offer as it stands.
    _disposables.Add(_rewardedAdButton->OnRewardedAdShownAsObservable()
                         .Where([](const Services::Ads::RewardedAdResult& r) {
                             return r.State == Services::Ads::RewardedAdResultState::Success;
                         })
                         .Subscribe([callback](const Services::Ads::RewardedAdResult&) {
                             if (*callback)
                                 (*callback)();
                         }));
}

void RewardOptionPopupScreen::Run(const Consumables::ConsumablesData& consumablesData,
                                  std::vector<Consumables::RewardAmountConfig> rewards,
                                  const Consumables::RewardAmountConfig& price, const std::string& location,
                                  std::function<void()> onSuccess, bool isNoAds) {
    // `rewards` was passed by value, so emptying `_rewards` here cannot touch the new list.
    Clear();
    _price = price;
    _rewards = std::move(rewards);
    _labelBinding = Localization::DynamicLocalizationBinding();
    // The label and the icon show the first reward only, even when the ad draws from several.
    if (_label)
        _label->SetText(_rewards.empty() ? std::string() : "+" + std::to_string(_rewards.front().Amount));
    ShowRewardIcon(_rewards.empty() ? nullptr : consumablesData.GetData(_rewards.front().Name));
    if (_freeButton)
        _freeButton->GetGameObject()->SetActive(false);
    if (_rewardedAdButton)
        _rewardedAdButton->SetActive(!isNoAds);
    auto callback = std::make_shared<std::function<void()>>(std::move(onSuccess));
    // RunPrice receives its own copy of the list, while `_rewards` stays for the draw after an ad.
    // An empty list hides the price button just as `isNoAds` does.
    RunPrice(&consumablesData, _rewards, isNoAds || _rewards.empty(), callback);
    if (isNoAds || !_rewardedAdButton || !_rewardedAdsService || _rewards.empty())
        return;
    _rewardedAdButton->Init(_rewardedAdsService, _rewardAdId, location);
    _rewardedAdButton->Run();
    _disposables.Add(_rewardedAdButton->OnRewardedAdShownAsObservable()
                         .Where([](const Services::Ads::RewardedAdResult& r) {
                             return r.State == Services::Ads::RewardedAdResultState::Success;
                         })
                         .Subscribe([this, callback](const Services::Ads::RewardedAdResult&) {
                             // The reward is drawn when the ad succeeds, not when the offer opens.
                             // It is given before the callback, since the callback may start
                             // another offer and its Clear would empty `_rewards`.
                             if (_consumablesService && !_rewards.empty())
                                 _consumablesService->TryGiveAmount(_rewards[DrawReward()],
                                                                    Consumables::TransactionSource("RewardedAd", "RV"), 1.0f);
                             if (*callback)
                                 (*callback)();
                         }));
}

void RewardOptionPopupScreen::RunPrice(const Consumables::ConsumablesData* consumablesData,
                                       std::vector<Consumables::RewardAmountConfig> rewards, bool isNoAds,
                                       std::shared_ptr<std::function<void()>> callback) {
    if (!_priceButton)
        return;
    _priceButton->GetGameObject()->SetActive(!isNoAds);
    if (isNoAds || !_consumablesService)
        return;
    // The weak pointer keeps the subscription from holding the HUD alive. Once the HUD is gone,
    // `notEnough` does nothing.
    std::weak_ptr<Hud::GameplayScreenPresenter> hud = _gameplayScreenPresenter;
    auto notEnough = [hud] {
        if (auto presenter = hud.lock())
            presenter->ShowCrystalSpecial();
    };
    // OnClick receives the rewards, the price and the shortfall handler. The subscriber here only
    // calls back and grants nothing itself.
    _disposables.Add(HardCurrencyComponent::OnClick(*_priceButton, *_consumablesService, consumablesData, notEnough,
                                                    std::move(rewards), _price)
                         .Subscribe([callback](const Engine::Unit&) {
                             if (*callback)
                                 (*callback)();
                         }));
}

void RewardOptionPopupScreen::ShowRewardIcon(const Consumables::ConsumableData* consumable) {
    if (!_rewardIcon)
        return;
    // A missing consumable or an empty sprite name hides the icon, so the picture of an earlier
    // offer does not stay visible.
    const bool shown = consumable && !consumable->Sprite().empty();
    if (shown)
        _rewardIcon->SetSpriteName(consumable->Sprite());
    _rewardIcon->GetGameObject()->SetActive(shown);
}

std::size_t RewardOptionPopupScreen::DrawReward() const {
    // An empty list also gives 0, so callers must check that there is a reward before indexing.
    if (_rewards.size() < 2 || !_random)
        return 0;
    // With three rewards, a draw of 1.7 gives index 1. Zero, negative and NaN draws give 0, which
    // also keeps a negative value out of the unsigned cast.
    const float draw = _random->NextFloat(static_cast<float>(_rewards.size()));
    // The source may include its upper end.
    const auto index = draw > 0.0f ? static_cast<std::size_t>(draw) : 0;
    // A draw of exactly 3.0 from three rewards gives index 3, which is held to 2.
    return index < _rewards.size() ? index : _rewards.size() - 1;
}

void RewardOptionPopupScreen::Clear() {
    _rewards.clear();
    // Subscriptions end before the ad button is cleared, so nothing it emits while clearing
    // reaches the old callback.
    _disposables.Clear();
    if (_rewardedAdButton)
        _rewardedAdButton->Clear();
}

} // namespace Tarnvale::Gameplay::Ui
