#pragma once

#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/steps/CraftStepBase.h"

namespace Tarnvale::Gameplay::Tutorial {

/// Make a consumable at its craft building until the stock has the craft task's amount: the craft
/// task, switched to the collect task while made units wait (also while the batch still works).
/// The ingredients are not guided.
class CraftSpecialTutorialStep : public CraftStepBase {
public:
    static const Engine::FieldList<CraftSpecialTutorialStep>& Fields();

protected:
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    Engine::Task<> CraftAsync(Engine::CancellationToken ct);
};

} // namespace Tarnvale::Gameplay::Tutorial
