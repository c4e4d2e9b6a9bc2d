/*
 * Shows a craft building's popup and off-screen indicator, and passes the popup's clicks on to
 * CraftBuildingFlow, which owns the state. Two groups of subscriptions have different lifetimes:
 * _disposable follows the state and the player's zone from OnInit to OnClear, while
 * _showPopupDisposable belongs to one open popup. Entering the zone or reaching Done asks for the
 * popup, and leaving the zone hides it. While it is open, UpdatePopup redraws it on each state the
 * flow reports.
 */
#include "game/buildings/craft/CraftBuildingView.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/ui/CraftBuildingScreen.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CraftBuildingView>& CraftBuildingView::Fields() {
    using V = CraftBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("CraftBuildingView")
                                                   .Base(CraftBuildingViewBase::Fields())
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId);
    return fields;
}

CraftBuildingView::CraftBuildingView(const CraftBuildingView& other)
    : CraftBuildingViewBase(other), _offscreenIndicatorId(other._offscreenIndicatorId) {}

CraftBuildingView::~CraftBuildingView() = default;

// Null until a popup has been created; IsPopupShown rests on this alone, so the presenter object
// may outlive its screen.
CraftBuildingScreen* CraftBuildingView::Screen() const {
    return _craftBuildingScreenPresenter ? _craftBuildingScreenPresenter->Screen() : nullptr;
}

bool CraftBuildingView::IsPopupShown() const {
    return Screen() != nullptr;
}

void CraftBuildingView::OnInit() {
    // Without a flow the view stays inert: nothing is subscribed, and UpdatePopup returns early.
    _flow = GetFlow<CraftBuildingFlow>();
    if (!_flow)
        return;
    _flow->TryGet(_craftBuildingInteractable);
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _indicators = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // The property replays its current value, so OnStateChanged can run inside this call; the
    // interactable, presenter and indicators must be set before it. A building loaded in Done
    // therefore asks for its popup at once. StateProperty() throws before the flow's own Init, so
    // the flow has to be initialised first.
    _disposable->Add(_flow->StateProperty().Subscribe([this](const CraftBuildingStates& state) { OnStateChanged(state); }));
    if (_craftBuildingInteractable) {
        _disposable->Add(_craftBuildingInteractable->OnInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { ShowPopup(false); }));
        _disposable->Add(_craftBuildingInteractable->OnExitInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { HidePopup(); }));
    }
}

void CraftBuildingView::OnStateChanged(CraftBuildingStates state) {
    // Only the indicator goes here. After a collect the popup stays open and UpdatePopup switches
    // it to the idle panel.
    if (state != CraftBuildingStates::Done) {
        RemoveIndicator();
        return;
    }
    ShowPopup(false);
    const auto* data = _flow->Resolve<Consumables::ConsumablesService>()->Data().GetData(_flow->Config().CraftResult.Name);
    AddIndicator(_offscreenIndicatorId, data ? data->Sprite() : std::string());
}

// The popup is anchored to the interaction zone if there is one, otherwise to the building itself.
Engine::Transform* CraftBuildingView::PopupPoint() const {
    return _craftBuildingInteractable ? _craftBuildingInteractable->GetGameObject()->GetTransform()
                                      : GetGameObject()->GetTransform();
}

void CraftBuildingView::CreatePopup(Engine::Transform* popupPoint, bool) {
    // Done and a zone entry can both ask for the popup, so a second request must not open another
    // screen.
    if (IsPopupShown() || !_gameplayScreenPresenter)
        return;
    _craftBuildingScreenPresenter =
        _gameplayScreenPresenter->ScreenPopups().ShowScreen<CraftBuildingScreenPresenter, CraftBuildingScreen>(
            popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    // Drops subscriptions left from an earlier screen that closed without passing through
    // DestroyPopup.
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable = std::make_shared<Engine::CompositeDisposable>();
    CraftBuildingScreen* screen = Screen();
    if (!screen)
        return;
    // The craft handler captures the flow pointer rather than the view. A refused TryStartCraft
    // leaves the state at Idle, so the popup does not change.
    CraftBuildingFlow* flow = _flow;
    if (auto* idle = screen->CraftPanel())
        _showPopupDisposable->Add(
            idle->OnCraftButtonClickAsObservable().Subscribe([flow](const Engine::Unit&) { flow->TryStartCraft(); }));
    if (auto* work = screen->CraftWorkPanel())
        _showPopupDisposable->Add(work->OnCollectButtonClickAsObservable().Subscribe([this](const Engine::Unit&) { OnCollect(); }));
    // Subscribed last because the replayed state fills the new popup for the first time, which
    // needs the presenter assigned above.
    _showPopupDisposable->Add(
        flow->StateProperty().Subscribe([this](const CraftBuildingStates& state) { UpdatePopup(state, false); }));
}

void CraftBuildingView::OnCollect() {
    // The size must come from the return value, since Collect has already reset CraftAmount() to
    // 1. Outside Done it is 0, so a repeated click shows no toast.
    const int amount = _flow->Collect();
    if (amount > 0)
        ShowProductToast(*_flow, amount);
}

void CraftBuildingView::DestroyPopup() {
    // The handlers are released before the screen stops, so no state change or click reaches a
    // closing popup. A second call does no harm.
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable.reset();
    if (IsPopupShown())
        _craftBuildingScreenPresenter->Stop();
}

void CraftBuildingView::UpdatePopup(CraftBuildingStates state, bool skipAgent) {
    CraftBuildingScreen* screen = Screen();
    if (!screen || !_flow)
        return;
    CraftPopupPanel* idle = screen->CraftPanel();
    CraftPopupWorkPanel* work = screen->CraftWorkPanel();
    if (idle)
        idle->GetGameObject()->SetActive(state == CraftBuildingStates::Idle);
    // Work and Done share this panel; the switch below decides which of the two it shows.
    if (work)
        work->GetGameObject()->SetActive(state != CraftBuildingStates::Idle);
    const auto* product = _flow->Resolve<Consumables::ConsumablesService>()->Data().GetData(_flow->Config().CraftResult.Name);
    // Static, so the reference bound below stays valid when the product is not in the catalogue.
    static const Localization::DynamicLocalizationBinding kNoBinding;
    const auto& binding = product ? product->LocalizedText : kNoBinding;
    const std::string fallback = product ? product->Title().second : std::string();
    switch (state) {
    case CraftBuildingStates::Idle:
        if (idle) {
            idle->SetTitle(binding, fallback);
            idle->ShowIdle(*_flow);
        }
        break;
    case CraftBuildingStates::Work:
        if (idle)
            idle->Clear();
        if (work) {
            work->SetTitle(binding, fallback);
            work->ShowWork(*_flow);
        }
        break;
    case CraftBuildingStates::Done:
        if (work) {
            work->SetTitle(binding, fallback);
            work->ShowWorkDone(*_flow, skipAgent);
        }
        break;
    }
}

// The state and zone subscriptions end before the popup is destroyed, so neither can ask for a new
// one during the teardown. DestroyPopup then finds its subscriptions already gone and only stops
// the screen.
void CraftBuildingView::OnClear() {
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    _showPopupDisposable.reset();
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    DestroyPopup();
    CraftBuildingViewBase::OnClear();
}

} // namespace Tarnvale::Gameplay::Buildings
