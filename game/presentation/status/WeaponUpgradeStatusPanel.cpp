/*
 * Binds one weapon-upgrade building to the card. Init starts RunAsync, which waits until
 * SetBuilding has supplied the building, so the two may come in either order. It then subscribes
 * to the building's state, to the panel's focus events and to its button. Each state value passes
 * through ChangeState into idle, work or done handling. The bag in _disposable holds these three
 * subscriptions until OnClear, while the countdown sits in the base's work bag and ends with the
 * work.
 */
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"

#include "engine/anim/Animator.h"
#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/hud/IHudStatus.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Ui {

// The building, the weapon data and the subscriptions are not copied, so a copy needs its own Init
// and SetBuilding.
WeaponUpgradeStatusPanel::WeaponUpgradeStatusPanel(const WeaponUpgradeStatusPanel& other)
    : UIStatusPanelBase(other), _layout(other._layout), _doneButtonField(other._doneButtonField) {}

const Engine::FieldList<WeaponUpgradeStatusPanel>& WeaponUpgradeStatusPanel::Fields() {
    using S = WeaponUpgradeStatusPanel;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("WeaponUpgradeStatusPanel")
            .Base(UIStatusPanelBase::Fields())
            .Field("_layout", &S::_layout)
            .Field("_doneButtonField", &S::_doneButtonField);
    return fields;
}

void WeaponUpgradeStatusPanel::Init(IPlayerInputBlocker* input, Hud::IHudCameraTargeting* cameras,
                                    Inventory::IInventoryWeapons& weapons) {
    UIStatusPanelBase::Init(input, cameras);
    _weaponsData = &weapons;
    Show();
    // Started after the services and weapon data are stored, because with a building already set
    // the run may reach UpdateInfo early. Nobody awaits the task; its token ends it.
    RunAsync(Token()).Forget();
    _isInited = true;
    _doneButtonField.SetLocalizedText();
}

// The base class quietly skips animator writes when there is none. Calling this turns that into an
// error that names the caller and the object's path.
void WeaponUpgradeStatusPanel::RequireAnimator(const std::string& where) const {
    if (!_animator)
        throw Engine::InvalidOperationException(where + ": the weapon status panel '" + GetGameObject()->Path() +
                                                "' has no Animator (its ProcessState drives the panel).");
}

void WeaponUpgradeStatusPanel::SetBuilding(Hud::IHudUpgradeBuilding& building) {
    // RunAsync binds to the building once, so a later one could not take over its subscriptions.
    if (!_upgradeBuildingFlow)
        _upgradeBuildingFlow = &building;
}

void WeaponUpgradeStatusPanel::SetInfo(int level, const std::string& sprite) {
    SetIcon(sprite);
    SetText(level);
    // A new number can change the label's width, as from 9 to 10, so the layout is rebuilt at
    // once.
    if (_layout)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_layout);
}

// Returns a reference, so the fallback is a member that lives as long as the panel, not a
// temporary.
const std::string& WeaponUpgradeStatusPanel::GetIconSprite() const { return _icon ? _icon->SpriteName() : _noSprite; }

void WeaponUpgradeStatusPanel::OnClear() {
    if (_disposable) {
        _disposable->Dispose();
        _disposable.reset();
    }
}

Engine::Task<> WeaponUpgradeStatusPanel::RunAsync(Engine::CancellationToken token) {
    co_await Engine::WaitUntil([this] { return _upgradeBuildingFlow != nullptr; }, token);
    Hud::IHudUpgradeBuilding& building = *_upgradeBuildingFlow;
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The token is captured, so work started by any later state is cancelled together with this
    // run.
    _disposable->Add(building.UpgradeStateProperty().AsObservable().Subscribe(
        [this, token](const int& state) { ChangeState(state, token); }));
    // The agent test applies to both events: if the player gets to the building during the focus,
    // the end of the focus does not close the popup.
    _disposable->Add(OnFocusedTarget().Subscribe([&building](const bool& focused) {
        // The player at the building has its popup already.
        if (building.HasAgentAtInteractable())
            return;
        if (focused)
            building.ShowPopup();
        else
            building.HidePopup();
    }));
    // Clicks during a running focus do nothing, as FocusTarget returns at once.
    _disposable->Add(OnButtonClickAsObservable().Subscribe(
        [this, &building, token](const Engine::Unit&) { FocusTarget(building.BuildingTransform(), token).Forget(); }));
}

void WeaponUpgradeStatusPanel::ChangeState(int state, Engine::CancellationToken token) {
    // Each case returns, so the throw below is reached only by a value that matches none, such as
    // 3.
    switch (static_cast<Hud::UpgradeBuildingStates>(state)) {
    case Hud::UpgradeBuildingStates::Idle:
        IdleWork();
        return;
    case Hud::UpgradeBuildingStates::Work:
        WorkAsync(token).Forget();
        return;
    case Hud::UpgradeBuildingStates::Done:
        CompleteWork(token).Forget();
        return;
    }
    throw Engine::ArgumentOutOfRangeException("state");
}

Engine::Task<> WeaponUpgradeStatusPanel::WorkAsync(Engine::CancellationToken token) {
    // False means an earlier work is still counting down; its subscription stays in charge.
    if (!co_await BeginWorkAsync(token))
        co_return;
    UpdateInfo();
    if (_progressPanel) {
        _progressPanel->GetGameObject()->SetActive(true);
        // Zeroed first, so a time left from an earlier work is not shown until the first value
        // arrives.
        _progressPanel->SetTime(0, 0, false, 0);
    }
    _workDisposable = std::make_unique<Engine::CompositeDisposable>();
    _workDisposable->Add(_upgradeBuildingFlow->UpgradeTimeLeft().AsObservable().Subscribe([this](const double& left) {
        // Values of 0 or less are not passed on: the end of the work is shown by the done state,
        // not by the timer.
        if (left > 0 && _progressPanel)
            _progressPanel->SetTime(static_cast<float>(left), _upgradeBuildingFlow->RunningLevelDuration(), false, 0);
    }));
}

Engine::Task<> WeaponUpgradeStatusPanel::CompleteWork(Engine::CancellationToken token) {
    // Set here too, since a building can be done already when the panel first sees it. Without it
    // the next IdleWork would not put the animator back to 0.
    _inProcess = true;
    DisposeWork();
    Show();
    co_await SetProcessStateAsync(2, token);
    UpdateInfo();
}

// Needs the building to be set. With an upgrade level of 3 it asks for the sprite at index 2 and
// shows 4; with 1 it asks for index 0 and shows 2.
void WeaponUpgradeStatusPanel::UpdateInfo() {
    // The upgrade leads to the next level; the icon is the weapon as it is now.
    const int level = _upgradeBuildingFlow->WeaponUpgradeLevel();
    const std::string sprite = _weaponsData ? _weaponsData->GetWeaponLevelSprite(_upgradeBuildingFlow->WeaponId(), level - 1)
                                            : std::string();
    SetInfo(level + 1, sprite);
}

} // namespace Tarnvale::Gameplay::Ui
