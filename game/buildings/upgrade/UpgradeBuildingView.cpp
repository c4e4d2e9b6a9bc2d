/*
 * Connects a weapon bench in the world to its popup, its off-screen indicator and the HUD's status
 * panel, with the flow as the source of state. OnInit looks up the flow and the screens, OnRun
 * subscribes to the flow and the interactable, and OnClear drops those subscriptions. A state
 * change travels two ways: OnStateChanged handles the indicator and brings the popup up in Done,
 * while an open popup has its own subscription for the other states. Two bags keep these lifetimes
 * apart, one for the run and one for the popup.
 */
#include "game/buildings/upgrade/UpgradeBuildingView.h"

#include "engine/reflect/FieldList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/ui/UpgradeBuildingScreen.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingInteractable.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponsData.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/ui/ScreenFactory.h"

namespace Tarnvale::Gameplay::Buildings {

/// The bench as the HUD's weapon status panel reads it: its state as an int, mirrored while the
/// view lives.
class UpgradeBuildingHudStatus final : public Hud::IHudUpgradeBuilding {
public:
    // The view must already have its flow, which is dereferenced here without a check; OnRun
    // builds this object only after its own null test.
    explicit UpgradeBuildingHudStatus(UpgradeBuildingView& view) : _view(view) {
        UpgradeBuildingFlow& flow = *view.Flow();
        _state.SetValue(static_cast<int>(flow.GetState()));
        // The handler captures this object, so the destructor has to dispose the subscription
        // before the flow can call into freed memory.
        _subscription = flow.State().Subscribe([this](const UpgradeBuildingStates& state) { _state.SetValue(static_cast<int>(state)); });
        if (auto weapons = flow.TryResolve<Combat::WeaponsData>(); weapons && flow.WeaponId())
            if (const Combat::WeaponData* weapon = weapons->GetData(*flow.WeaponId()))
                _weaponName = weapon->Name();
    }
    ~UpgradeBuildingHudStatus() override {
        if (_subscription)
            _subscription->Dispose();
    }
    const Engine::IReadOnlyReactiveProperty<int>& UpgradeStateProperty() const override { return _state; }
    const Engine::IReadOnlyReactiveProperty<double>& UpgradeTimeLeft() const override { return _view.Flow()->TimeLeft(); }
    // Without a weapon upgrade flow the bench reports level 1, not 0.
    int WeaponUpgradeLevel() const override {
        const Combat::UpgradeFlow* upgrade = _view.Flow()->WeaponUpgrade();
        return upgrade ? upgrade->GetLevel() : 1;
    }
    std::string WeaponId() const override { return _weaponName; }
    float RunningLevelDuration() const override { return _view.Flow()->Duration(); }
    bool HasAgentAtInteractable() const override { return _view.Interactable() && _view.Interactable()->HasAgent(); }
    void ShowPopup() override { _view.ShowPopup(); }
    void HidePopup() override { _view.HidePopup(); }
    Engine::Transform* BuildingTransform() const override { return _view.GetGameObject()->GetTransform(); }

private:
    UpgradeBuildingView& _view;
    Engine::ReactiveProperty<int> _state{0};
    Engine::DisposablePtr _subscription;
    // Read once in the constructor; stays empty when there is no WeaponsData, no weapon id, or no
    // record for that id.
    std::string _weaponName;
};


const Engine::FieldList<UpgradeBuildingView>& UpgradeBuildingView::Fields() {
    using V = UpgradeBuildingView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("UpgradeBuildingView")
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId)
                                                   .Field("_skinRenderer", &V::_skinRenderer);
    return fields;
}

// Copies just the two authored fields. The flow, popup, indicator and subscriptions start null, so
// a copy shares no running state with its source and gets its own in OnInit and OnRun.
UpgradeBuildingView::UpgradeBuildingView(const UpgradeBuildingView& other)
    : Interaction::WorldObjectComponentVisual(other), _offscreenIndicatorId(other._offscreenIndicatorId),
      _skinRenderer(other._skinRenderer) {}

UpgradeBuildingView::~UpgradeBuildingView() = default;

void UpgradeBuildingView::OnCopied(const Engine::CopyMap& map) {
    Interaction::WorldObjectComponentVisual::OnCopied(map);
    // After the copy constructor this pointer still names the source's renderer; the map swaps it
    // for the counterpart in the copied objects.
    _skinRenderer = map.MapAs(_skinRenderer);
}

std::span<Engine::MeshRenderer* const> UpgradeBuildingView::GetSkinRenderers() {
    if (!_skinRenderer)
        return {};
    // The span points at the member itself, not at a temporary, so it must not be kept longer than
    // the view.
    return {&_skinRenderer, 1};
}

// The presenter is kept after its popup closes, so a non-null presenter proves nothing; a popup
// counts as shown only while the presenter has a screen.
UpgradeBuildingScreen* UpgradeBuildingView::Screen() const {
    return _presenter ? _presenter->Screen() : nullptr;
}

bool UpgradeBuildingView::IsPopupShown() const {
    return Screen() != nullptr;
}

void UpgradeBuildingView::OnInit() {
    _flow = GetFlow<UpgradeBuildingFlow>();
    // A view without a flow stays inert: OnRun, ShowPopup and HidePopup all make the same test and
    // return.
    if (!_flow)
        return;
    _gameplayScreen = _flow->TryResolve<Hud::GameplayScreen>();
    _gameplayScreenPresenter = _flow->TryResolve<Hud::GameplayScreenPresenter>();
    _flow->TryGet(_upgradeBuildingInteractable);
}

void UpgradeBuildingView::OnRun() {
    if (!_flow)
        return;
    // A second run drops the first run's handlers, otherwise one state change or interaction would
    // be handled twice.
    if (_disposable)
        _disposable->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // Resolved ahead of the state subscription because OnStateChanged needs the service to add an
    // indicator.
    _indicators = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _disposable->Add(_flow->State().Subscribe([this](const UpgradeBuildingStates& state) { OnStateChanged(state); }));
    // The HUD's weapon status panel follows the first weapon bench of the level.
    if (Ui::WeaponUpgradeStatusPanel* panel = _gameplayScreen ? _gameplayScreen->WeaponUpgradeStatusPanel() : nullptr) {
        // Made once and reused on later runs; it refers back to this view, which owns it.
        if (!_hudStatus)
            _hudStatus = std::make_shared<UpgradeBuildingHudStatus>(*this);
        panel->SetBuilding(*_hudStatus);
    }
    if (_upgradeBuildingInteractable) {
        _disposable->Add(_upgradeBuildingInteractable->OnInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { ShowPopup(); }));
        _disposable->Add(_upgradeBuildingInteractable->OnExitInteractAsObservable().Subscribe(
            [this](Interaction::IInteractAgent* const&) { HidePopup(); }));
    }
}

void UpgradeBuildingView::OnStateChanged(UpgradeBuildingStates state) {
    // Leaving Done takes the indicator away, but the popup is not touched here: an open one
    // follows Idle and Work through the subscription made in CreatePopup.
    if (state != UpgradeBuildingStates::Done) {
        RemoveIndicator();
        return;
    }
    // The last test keeps a repeated Done from adding a second indicator over the one still held.
    if (_indicators && !_offscreenIndicatorId.empty() && !_offscreenIndicator) {
        Core::ScriptableId kind;
        kind.SetStringValue(_offscreenIndicatorId);
        kind.OnAfterDeserialize();
        _offscreenIndicator = _indicators->Add(kind, GetGameObject()->GetTransform());
        if (_offscreenIndicator)
            if (const auto* level = _flow->GetNextWeaponLevelData())
                _offscreenIndicator->SetIcon(level->Sprite());
    }
    // Opens the popup even when nobody stands at the bench, or refreshes the one already open.
    ShowPopup();
}

void UpgradeBuildingView::RemoveIndicator() {
    if (_offscreenIndicator && _indicators)
        _indicators->Remove(_offscreenIndicator);
    // Cleared even when the service is absent, so the next Done can add a new indicator.
    _offscreenIndicator = nullptr;
}

void UpgradeBuildingView::ShowPopup() {
    if (!_flow)
        return;
    if (IsPopupShown()) {
        UpdatePopup(_flow->GetState());
        return;
    }
    Engine::Transform* point = _upgradeBuildingInteractable ? _upgradeBuildingInteractable->GetGameObject()->GetTransform()
                                                            : GetGameObject()->GetTransform();
    CreatePopup(point);
}

void UpgradeBuildingView::HidePopup() {
    if (!_flow)
        return;
    // When the player walks away in Idle or Work the popup closes; in Done the same exit refreshes
    // it, or opens it if it was not shown.
    if (_flow->GetState() == UpgradeBuildingStates::Done)
        ShowPopup();
    else
        DestroyPopup();
}

void UpgradeBuildingView::CreatePopup(Engine::Transform* popupPoint) {
    if (IsPopupShown() || !_gameplayScreenPresenter)
        return;
    _presenter = _gameplayScreenPresenter->ScreenPopups().ShowScreen<UpgradeBuildingScreenPresenter, UpgradeBuildingScreen>(
        popupPoint, Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    if (_showPopupDisposable)
        _showPopupDisposable->Dispose();
    // A fresh bag for each opening, so button and state handlers of an earlier popup never pile up
    // on the new one.
    _showPopupDisposable = std::make_shared<Engine::CompositeDisposable>();
    UpgradeBuildingScreen* screen = Screen();
    if (!screen)
        return;
    UpgradeBuildingFlow* flow = _flow;
    if (auto* panel = screen->UpgradePanel())
        _showPopupDisposable->Add(
            panel->OnUpgradeButtonClickAsObserver().Subscribe([flow](const Engine::Unit&) { flow->StartUpgrade(); }));
    if (auto* panel = screen->UpgradeWorkPanel())
        _showPopupDisposable->Add(
            panel->OnCollectButtonClickAsObserver().Subscribe([flow](const Engine::Unit&) { flow->Collect(); }));
    // Done is left out because OnStateChanged already refreshes an open popup through ShowPopup;
    // handling it here too would fill the panel twice.
    _showPopupDisposable->Add(flow->State().Subscribe([this](const UpgradeBuildingStates& state) {
        if (state != UpgradeBuildingStates::Done)
            UpdatePopup(state);
    }));
    // The handler above ignores Done, so a popup that opens in that state, as when OnStateChanged
    // calls ShowPopup, is filled here.
    if (flow->GetState() == UpgradeBuildingStates::Done)
        UpdatePopup(UpgradeBuildingStates::Done);
}

void UpgradeBuildingView::UpdatePopup(UpgradeBuildingStates state) {
    UpgradeBuildingScreen* screen = Screen();
    if (!screen)
        return;
    UpgradePopupPanel* idle = screen->UpgradePanel();
    UpgradePopupWorkPanel* work = screen->UpgradeWorkPanel();
    // The two panels are never active together: Idle shows the first, Work and Done share the
    // second. Either may be missing from the screen, hence the null tests.
    if (idle)
        idle->GetGameObject()->SetActive(state == UpgradeBuildingStates::Idle);
    if (work)
        work->GetGameObject()->SetActive(state != UpgradeBuildingStates::Idle);
    switch (state) {
    case UpgradeBuildingStates::Idle:
        if (idle)
            idle->ShowIdle(*_flow);
        break;
    case UpgradeBuildingStates::Work:
        if (idle)
            idle->Clear();
        if (work)
            work->ShowWork(*_flow);
        break;
    case UpgradeBuildingStates::Done:
        if (work)
            work->ShowWorkDone(*_flow);
        break;
    }
}

void UpgradeBuildingView::DestroyPopup() {
    // Moving the bag out leaves the member null before the handlers go, and they go before Stop,
    // so no state change can update a popup that is closing.
    if (auto bag = std::move(_showPopupDisposable))
        bag->Dispose();
    if (IsPopupShown())
        _presenter->Stop();
}

// The popup goes first and the base class last. RemoveIndicator still needs the indicator service,
// which this method does not release.
void UpgradeBuildingView::OnClear() {
    DestroyPopup();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    RemoveIndicator();
    Interaction::WorldObjectComponentVisual::OnClear();
}

} // namespace Tarnvale::Gameplay::Buildings
