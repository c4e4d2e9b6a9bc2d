/*
 * Drives one craft row from the building's state. StateChanged starts the matching work as a
 * forgotten task, or runs the idle step, and then sets which parts are visible without waiting for
 * that task to finish. The work and done phases each put their subscriptions into a fresh
 * _workDisposable, so one phase's timer or clicks are held apart from the other's. Both phases
 * fill the icon and amount through UpdateInfo.
 */
#include "game/presentation/status/CraftStatusPanel.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Ui {

int CraftStatusPanel::State() { return ProcessState(); }

// Only the authored parts are copied here; what happens to the running state is up to the base's
// copy constructor.
CraftStatusPanel::CraftStatusPanel(const CraftStatusPanel& other)
    : UIStatusPanelBase(other), _completeContainer(other._completeContainer), _doneButton(other._doneButton),
      _doneButtonField(other._doneButtonField) {}

const Engine::FieldList<CraftStatusPanel>& CraftStatusPanel::Fields() {
    using S = CraftStatusPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CraftStatusPanel")
                                                   .Base(UIStatusPanelBase::Fields())
                                                   .Field("_completeContainer", &S::_completeContainer)
                                                   .Field("_doneButton", &S::_doneButton)
                                                   .Field("_doneButtonField", &S::_doneButtonField);
    return fields;
}

void CraftStatusPanel::StateChanged(Hud::IHudCraftBuilding& flow) {
    // One token is taken per state change and passed to whichever task starts, down to the camera
    // flight begun by a click.
    const Engine::CancellationToken token = Token();
    const Hud::CraftBuildingStates state = flow.CraftStateProperty().Value();
    switch (state) {
    case Hud::CraftBuildingStates::Done:
        CompleteWork(flow, token).Forget();
        break;
    case Hud::CraftBuildingStates::Work:
        RunAsync(flow, token).Forget();
        break;
    case Hud::CraftBuildingStates::Idle:
        IdleWork();
        break;
    }
    const bool done = state == Hud::CraftBuildingStates::Done;
    if (_completeContainer)
        _completeContainer->SetActive(done);
    if (_doneButton)
        _doneButton->GetGameObject()->SetActive(done);
    if (_progressPanel)
        _progressPanel->GetGameObject()->SetActive(state == Hud::CraftBuildingStates::Work);
}

Engine::Task<> CraftStatusPanel::RunAsync(Hud::IHudCraftBuilding& flow, Engine::CancellationToken token) {
    // A false result ends this run before it fills the row or subscribes to the timer.
    if (!co_await BeginWorkAsync(token))
        co_return;
    UpdateInfo(flow);
    _workDisposable = std::make_unique<Engine::CompositeDisposable>();
    // Without a progress panel the row still shows its icon and amount, only no timer.
    if (!_progressPanel)
        co_return;
    _progressPanel->SetTime(0, 0, false, 0);
    _workDisposable->Add(flow.CraftTimeLeft().AsObservable().Subscribe([this, &flow](const double& left) {
        // The time left covers the whole batch, so the total does too: 10 seconds a craft and 3
        // crafts give 30, and 15 left is half full.
        _progressPanel->SetTime(static_cast<float>(left), flow.CraftDuration() * static_cast<float>(flow.CraftAmount()),
                                false, 0);
    }));
}

Engine::Task<> CraftStatusPanel::CompleteWork(Hud::IHudCraftBuilding& flow, Engine::CancellationToken token) {
    _inProcess = true;
    // The previous phase's work is disposed before the first await, so it doesn't carry on while
    // the row changes its look.
    DisposeWork();
    Show();
    co_await SetProcessStateAsync(2, token);
    UpdateInfo(flow);
    _doneButtonField.SetLocalizedText();
    _workDisposable = std::make_unique<Engine::CompositeDisposable>();
    // The row's own button and the done button share this handler, so either click flies to the
    // building.
    auto focus = [this, &flow, token](const Engine::Unit&) { FocusTarget(flow.CraftBuildingTransform(), token).Forget(); };
    _workDisposable->Add(OnButtonClickAsObservable().Subscribe(focus));
    if (_doneButton)
        _workDisposable->Add(_doneButton->OnClickAsObservable().Subscribe(focus));
}

void CraftStatusPanel::UpdateInfo(const Hud::IHudCraftBuilding& flow) {
    SetIcon(flow.CraftResultSprite());
    // The result's amount is for one craft: 2 per craft in a batch of 3 shows 6.
    SetText(flow.CraftResult().Amount * flow.CraftAmount());
}

} // namespace Tarnvale::Gameplay::Ui
