#pragma once

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/steps/ExpeditionLeaveStepBase.h"

namespace Tarnvale::Gameplay::Tutorial {

/// The leave phase alone, for chains built from the smaller expedition kinds: the exit or the
/// leave button, then the expedition is completed, the result screen started (not awaited) and
/// the overlay's leave button armed at once. Shows no task.
class ExpeditionCompleteTutorialStep final : public ExpeditionLeaveStepBase {
public:
    ExpeditionCompleteTutorialStep() = default;
    ExpeditionCompleteTutorialStep(const ExpeditionCompleteTutorialStep& other) : ExpeditionLeaveStepBase(other) {}

    TutorialInfo* GetTutorialInfo() override { return nullptr; }
    Engine::Task<> ExpeditionCompleteAsync(Engine::CancellationToken ct);

    static const Engine::FieldList<ExpeditionCompleteTutorialStep>& Fields();

protected:
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;
};

} // namespace Tarnvale::Gameplay::Tutorial
