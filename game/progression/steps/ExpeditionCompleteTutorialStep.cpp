#include "game/progression/steps/ExpeditionCompleteTutorialStep.h"

#include <memory>

#include "engine/reflect/FieldList.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionResultScreen.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<ExpeditionCompleteTutorialStep>& ExpeditionCompleteTutorialStep::Fields() {
    using S = ExpeditionCompleteTutorialStep;
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("ExpeditionCompleteTutorialStep").Base(ExpeditionLeaveStepBase::Fields());
    return fields;
}

namespace {

// Holds the presenter for as long as its screen runs, whatever becomes of the step.
Engine::Task<> RunResultAsync(std::shared_ptr<Expeditions::Ui::ExpeditionResultScreenPresenter> result, Engine::CancellationToken ct) {
    co_await result->RunAsync(Ui::ScreenOpenType::Auto, ct);
}

} // namespace

std::vector<TutorialSubStep> ExpeditionCompleteTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return ExpeditionCompleteAsync(ct); }};
}

Engine::Task<> ExpeditionCompleteTutorialStep::ExpeditionCompleteAsync(Engine::CancellationToken ct) {
    RunOverlay();
    SendStepStartAnalytics(&_info);
    co_await LeaveWaitAsync(ct);
    Expeditions().CompleteExpedition();
    // Whatever card an earlier step left would lie over the result's title.
    HideScreen();
    RunResultAsync(MakeResult(), ct).Forget();
    ArmLeaveButton();
}

} // namespace Tarnvale::Gameplay::Tutorial
