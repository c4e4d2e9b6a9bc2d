#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/progression/screen/required/TutorialScreenRequiredProduceItem.h"

namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The panel of a craft goal: a row per craft input with how much of it the player still lacks
/// for the task's amount of results (results held, or the price flow's count, come off first),
/// refreshed every frame while the building is idle; the batch's countdown while it works and the
/// completed mark once it is done. A gas building is done as soon as its first unit is made.
class TutorialScreenRequiredCraft : public TutorialScreenRequiredProduceItem {
public:
    TutorialScreenRequiredCraft() = default;
    TutorialScreenRequiredCraft(const TutorialScreenRequiredCraft& other) = default;

    /// Nothing for a task without a world object; InvalidOperationException naming the panel and
    /// the object for one that is not a craft building (the root stays shown, empty).
    void Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) override;

    static const Engine::FieldList<TutorialScreenRequiredCraft>& Fields();

protected:
    bool IconOverAnyTarget() const override { return true; }

private:
    Engine::Task<> WorkItems(Buildings::CraftBuildingFlow* building, ITutorialInfo* tutorialInfo,
                             ITutorialUnlockPriceFlow* unlockPriceFlow, Engine::CancellationToken ct);
    void OnTimeLeft(Buildings::CraftBuildingFlow& building, double left);
};

} // namespace Tarnvale::Gameplay::Tutorial
