/*
 * Offers a revive after a death, with a presenter that drives one run of the screen. OnRun hands
 * the services over with Init, takes the input block, then calls Run, which records the death and
 * subscribes to the advert, the price button and the close button. The advert and the price both
 * end in OnSuccess, while the close button restarts the expedition. The close subscription is held
 * in its own field so that a revive can drop it before the screen closes. OnStop clears the
 * subscriptions and returns the input block.
 */
#include "game/expeditions/ui/ExpeditionReviveScreen.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/Button.h"
#include "game/consumables/ConsumablesService.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/presentation/widgets/HardCurrencyView.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

const Engine::FieldList<ExpeditionReviveScreen>& ExpeditionReviveScreen::Fields() {
    using S = ExpeditionReviveScreen;
    // Built once, on the first call, and shared by all later ones. The listed name is separate
    // from the member's: _titleText is listed as TitleText.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionReviveScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_rewardedAdButton", &S::_rewardedAdButton)
                                                   .Field("_hardCurrencyView", &S::_hardCurrencyView)
                                                   .Field("_rewardAmountConfig", &S::_rewardAmountConfig)
                                                   .Field("TitleText", &S::_titleText)
                                                   .Field("DescriptionText", &S::_descriptionText)
                                                   .Field("NoThanksText", &S::_noThanksText);
    return fields;
}

// Copies the listed fields only. Services and subscriptions start empty, so a copy needs its own
// Init before Run, which otherwise throws. A field added to the list must be added here too, or
// copies keep its default.
ExpeditionReviveScreen::ExpeditionReviveScreen(const ExpeditionReviveScreen& other)
    : Gameplay::Ui::ScreenBase(other), _rewardedAdButton(other._rewardedAdButton), _hardCurrencyView(other._hardCurrencyView),
      _rewardAmountConfig(other._rewardAmountConfig), _titleText(other._titleText), _descriptionText(other._descriptionText),
      _noThanksText(other._noThanksText) {}

void ExpeditionReviveScreen::Init(const ExpeditionReviveServices& services, const Core::ScriptableId& adOfferId) {
    _services = services;
    if (_rewardedAdButton)
        _rewardedAdButton->Init(_services.RewardedAds, adOfferId, Services::Ads::RewardedAdsLocation::ExpeditionRevive);
}

void ExpeditionReviveScreen::Run() {
    if (!_services.Expeditions)
        throw Engine::InvalidOperationException("not on an expedition");
    // Throws outside an expedition before the advert button starts or a mark is saved.
    ExpeditionsFlow& flow = *[this] {
        // Checked before anything else changes, so a throw here leaves earlier subscriptions and
        // the expedition's record as they were.
        ExpeditionsFlow* current = _services.Expeditions->CurrentExpedition();
        if (!current)
            throw Engine::InvalidOperationException("not on an expedition");
        return current;
    }();
    // Drops what an earlier Run added; without this, after two Runs one successful advert would
    // call OnSuccess twice.
    _disposables.Clear();
    if (_rewardedAdButton)
        _rewardedAdButton->Run();
    _services.Expeditions->OnPlayerDied();
    _titleText.SetLocalizedText();
    _descriptionText.SetLocalizedText();
    _noThanksText.SetLocalizedText();

    // Captured by value, so the close button restarts the expedition that was current at Run,
    // without looking it up again at the click.
    ExpeditionsFlow* restart = &flow;
    _decline = Gameplay::Ui::ClickStreams::Of(CloseButton()).Subscribe([restart](const Engine::Unit&) { restart->RestartExpedition(); });
    if (_rewardedAdButton)
        _disposables.Add(_rewardedAdButton->OnRewardedAdShownAsObservable()
                             .Where([](const Services::Ads::RewardedAdResult& r) {
                                 // Any other outcome is ignored: the screen stays open and all the
                                 // choices stay armed.
                                 return r.State == Services::Ads::RewardedAdResultState::Success;
                             })
                             .Subscribe([this](const Services::Ads::RewardedAdResult&) { OnSuccess(); }));
    // Needs both the view and the consumables service; if either is null, the price is not armed
    // but the advert and the close button still work.
    if (_hardCurrencyView && _services.Consumables)
        _disposables.Add(Gameplay::Ui::HardCurrencyComponent::OnClick(*_hardCurrencyView, *_services.Consumables, &_services.Consumables->Data(),
                                                        _services.ShowCrystalSpecial, _rewardAmountConfig)
                             .Subscribe([this](const Engine::Unit&) { OnSuccess(); }));
}

void ExpeditionReviveScreen::OnSuccess() {
    // With no lookup or no player the respawn is skipped, but the rest still runs. The respawn is
    // not awaited, so the screen closes without waiting for it to end.
    if (Hud::IHudPlayer* player = _services.Player ? _services.Player() : nullptr)
        player->RespawnPlayerAsync().Forget();
    // Also called when the revive was paid for with hard currency, despite its name.
    _services.Expeditions->OnPlayerAdWatched();
    // Must come before CloseInteract, so that closing after a revive cannot reach the restart
    // handler.
    if (auto decline = std::move(_decline))
        decline->Dispose();
    CloseInteract();
}

void ExpeditionReviveScreen::Clear() {
    if (_rewardedAdButton)
        _rewardedAdButton->Clear();
    // Does nothing after OnSuccess, which has already taken the subscription out of the field.
    if (auto decline = std::move(_decline))
        decline->Dispose();
    _disposables.Clear();
}

ExpeditionRevivePresenter::ExpeditionRevivePresenter(Gameplay::Ui::ScreenFactory& factory, ExpeditionReviveServices services,
                                                     Core::ScriptableId adOfferId)
    : ScreenPresenterBase(factory), _services(std::move(services)), _adOfferId(std::move(adOfferId)) {}

void ExpeditionRevivePresenter::OnRun(Engine::CancellationToken) {
    ExpeditionReviveScreen* screen = Screen();
    screen->Init(_services, _adOfferId);
    // Kept in the field before Run starts, so OnStop can release it. Without an input blocker the
    // screen runs with input left on.
    if (_services.PlayerInput)
        _blockInput = _services.PlayerInput->BlockInput();
    screen->Run();
}

void ExpeditionRevivePresenter::OnStop() {
    if (ExpeditionReviveScreen* screen = Screen())
        screen->Clear();
    // Moving the pointer out empties the field first, so a second OnStop finds nothing to dispose.
    if (auto block = std::move(_blockInput))
        block->Dispose();
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
