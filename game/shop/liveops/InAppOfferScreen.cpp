/*
 * Shows one offer full screen and sells it. The presenter's OnRun fills the screen's card and
 * listens to its buy button; a click starts a purchase in the live-ops service, and a successful
 * one stops the presenter. OnStop empties the screen and disposes what OnRun gathered in
 * _disposable. The screen itself tolerates unset parts and passes the work on to its card and
 * reward panel.
 */
#include "game/shop/liveops/InAppOfferScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/shop/liveops/ILiveopsService.h"
#include "game/shop/liveops/InAppOfferView.h"

namespace Tarnvale::Shop::Liveops {

InAppOfferScreen::InAppOfferScreen(const InAppOfferScreen& other)
    : Gameplay::Ui::ScreenBase(other), _view(other._view), _pool(other._pool), _rewardPanel(other._rewardPanel),
      _secondCloseButton(other._secondCloseButton) {}

const Engine::FieldList<InAppOfferScreen>& InAppOfferScreen::Fields() {
    using S = InAppOfferScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("InAppOfferScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_view", &S::_view)
                                                   .Field("_pool", &S::_pool)
                                                   .Field("_rewardPanel", &S::_rewardPanel)
                                                   .Field("_secondCloseButton", &S::_secondCloseButton);
    return fields;
}

void InAppOfferScreen::SetParts(InAppOfferView* view, Pools::SceneObjectPoolBehaviour* pool,
                                Gameplay::Ui::Ads::AdOfferScreenRewardPanel* rewardPanel, Engine::Button* secondCloseButton) {
    _view = view;
    _pool = pool;
    _rewardPanel = rewardPanel;
    _secondCloseButton = secondCloseButton;
}

Engine::Observable<Engine::Unit> InAppOfferScreen::OnCloseButtonClickAsObservable() {
    if (!_secondCloseButton)
        return ScreenBase::OnCloseButtonClickAsObservable();
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_secondCloseButton));
}

Engine::Button* InAppOfferScreen::Button() const { return _view ? _view->ActionButton() : nullptr; }

void InAppOfferScreen::Init(std::shared_ptr<const Consumables::ConsumablesData> consumablesData) {
    if (_view)
        _view->Init(_pool, consumablesData);
    // The card gets its Init even without a pool or data, and its SetRewards then does nothing;
    // the panel is initialised only when both are there.
    if (_rewardPanel && _pool && consumablesData)
        _rewardPanel->Init(_pool, consumablesData);
}

void InAppOfferScreen::SetRewards(const InAppOfferDefinition& definition, const std::string& crossedOutPrice) {
    if (_view)
        _view->SetRewards(definition.Rewards(), definition.Header(), definition.Description(), definition.Price(),
                          definition.Picture(), definition.ExtraHeaderImage(), definition.ExtraMainImage(), crossedOutPrice);
}

void InAppOfferScreen::SetPrice(const std::string& price, const std::string& crossedOutPrice) {
    if (_view)
        _view->SetPrice(price, crossedOutPrice);
}

void InAppOfferScreen::ResetContent() {
    if (_view)
        _view->ResetContent();
    if (_rewardPanel)
        _rewardPanel->Clear();
}

InAppOfferScreenPresenter::InAppOfferScreenPresenter(Gameplay::Ui::ScreenFactory& factory,
                                                     std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input,
                                                     std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
                                                     ILiveopsService& liveops, InAppOfferDefinition definition,
                                                     std::string crossedOutPriceOverride)
    : ScreenPresenterBase(factory), _input(std::move(input)), _consumablesData(std::move(consumablesData)), _liveops(liveops),
      _definition(std::move(definition)), _crossedOutPriceOverride(std::move(crossedOutPriceOverride)) {}

void InAppOfferScreenPresenter::OnRun(Engine::CancellationToken) {
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // An offer with no usable rewards ends here, before input is blocked or a click can be heard.
    if (!_definition.HasRewards()) {
        Stop();
        return;
    }
    InAppOfferScreen* screen = Screen();
    screen->Init(_consumablesData);
    // A non-empty override wins over the definition's own crossed-out price. When both are empty,
    // the card hides that label and its badge.
    screen->SetRewards(_definition, _crossedOutPriceOverride.empty() ? _definition.CrossedOutPrice() : _crossedOutPriceOverride);
    // Each click starts its own purchase; the shop refuses the second while the first runs.
    _disposable->Add(Gameplay::Ui::ClickStreams::Of(screen->Button()).Subscribe([this](const Engine::Unit&) {
        PurchaseAsync().Forget();
    }));
    // The blocker's handle goes into the same bag as the click subscription, so one Dispose in
    // OnStop ends both.
    if (_input)
        _disposable->Add(_input->BlockInput());
}

Engine::Task<> InAppOfferScreenPresenter::PurchaseAsync() {
    // The flag is copied into the coroutine's own frame because the presenter may be destroyed
    // during the await. After it, `this` may no longer be valid, so *alive has to be tested before
    // Stop() is called.
    const std::shared_ptr<bool> alive = _alive;
    const bool purchased = co_await _liveops.PurchaseLiveopsPackAsync(&_definition);
    if (purchased && *alive)
        Stop();
}

void InAppOfferScreenPresenter::OnStop() {
    if (InAppOfferScreen* screen = Screen())
        screen->ResetContent();
    // Moving the pointer out leaves the member null, so a second OnStop, or one reached while
    // disposing, finds nothing left to dispose.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

} // namespace Tarnvale::Shop::Liveops
