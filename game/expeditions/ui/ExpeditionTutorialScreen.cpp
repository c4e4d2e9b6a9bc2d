/*
 * Shows and hides an overlay with a leave button, and lets a presenter end the expedition from it.
 * The presenter's Run shows the overlay with its panels hidden, and RunLeaveButton then waits for
 * one click. That click starts leaving the expedition and calls Stop, which hides the overlay and
 * drops the subscription. Making the button visible is a separate call on the screen,
 * ShowLeaveButton.
 */
#include "game/expeditions/ui/ExpeditionTutorialScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

const Engine::FieldList<ExpeditionTutorialScreen>& ExpeditionTutorialScreen::Fields() {
    using S = ExpeditionTutorialScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ExpeditionTutorialScreen")
                                                   .Field("_enemiesPanel", &S::_enemiesPanel)
                                                   .Field("_chestsPanel", &S::_chestsPanel)
                                                   .Field("_assistantPanel", &S::_assistantPanel)
                                                   .Field("_pickupsPanels", &S::_pickupsPanels)
                                                   .Field("_panelsRoot", &S::_panelsRoot)
                                                   .Field("_leaveButton", &S::_leaveButton)
                                                   .Field("_leaveLocalized", &S::_leaveLocalized);
    return fields;
}

// The button starts hidden, so ShowLeaveButton(true) has to come after Awake to last.
void ExpeditionTutorialScreen::Awake() { ShowLeaveButton(false); }

void ExpeditionTutorialScreen::Show(bool hideAllPanels) {
    GetGameObject()->SetActive(true);
    // Passing false leaves the root as it is; it does not bring back panels hidden by an earlier
    // call.
    if (hideAllPanels && _panelsRoot)
        _panelsRoot->SetActive(false);
}

void ExpeditionTutorialScreen::Hide() { GetGameObject()->SetActive(false); }

void ExpeditionTutorialScreen::ShowLeaveButton(bool active) {
    if (!_leaveButton)
        return;
    _leaveButton->GetGameObject()->SetActive(active);
    if (active)
        _leaveLocalized.SetLocalizedText();
}

bool ExpeditionTutorialScreen::LeaveButtonShown() const {
    // Reports the button's own state: Hide does not reset what ShowLeaveButton set. False when
    // there is no button.
    return _leaveButton && _leaveButton->GetGameObject()->ActiveSelf();
}

Engine::Observable<Engine::Unit> ExpeditionTutorialScreen::OnLeaveButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_leaveButton);
}

ExpeditionTutorialScreenPresenter::ExpeditionTutorialScreenPresenter(ExpeditionTutorialScreen& screen,
                                                                     std::shared_ptr<ExpeditionsService> expeditionsService)
    : _screen(screen), _expeditionsService(std::move(expeditionsService)) {}

// The click handler holds a raw pointer to this presenter, so its subscription must end here. The
// overlay is not hidden; that takes Stop.
ExpeditionTutorialScreenPresenter::~ExpeditionTutorialScreenPresenter() { _disposable.Dispose(); }

void ExpeditionTutorialScreenPresenter::Run() { _screen.Show(true); }

void ExpeditionTutorialScreenPresenter::RunLeaveButton() {
    // A repeated call replaces the earlier subscription, so one click cannot leave the expedition
    // twice.
    _disposable.Clear();
    _disposable.Add(_screen.OnLeaveButtonClickAsObservable().First().Subscribe([this](const Engine::Unit&) {
        _expeditionsService->LeaveExpedition(true).Forget();
        // Kept last because it clears the subscription this handler runs from. Leaving is not
        // awaited, so the overlay is hidden without waiting for it to finish.
        Stop();
    }));
}

void ExpeditionTutorialScreenPresenter::Stop() {
    _screen.Hide();
    _disposable.Clear();
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
