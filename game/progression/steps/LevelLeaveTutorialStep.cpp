/*
 * Runs a lesson of one sub-step: it checks the authored building id, awaits that building, shows
 * the task at its target point and then suspends until the building's view reports a click. The
 * view is looked up only after the screen is up, so a building without one fails with the task
 * already showing.
 */
#include "game/progression/steps/LevelLeaveTutorialStep.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/exits/LevelLeaveBuilding.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<LevelLeaveTutorialStep>& LevelLeaveTutorialStep::Fields() {
    using S = LevelLeaveTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("LevelLeaveTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_buildingId", &S::_buildingId)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> LevelLeaveTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return WorkAsync(ct); }};
}

Engine::Task<> LevelLeaveTutorialStep::WorkAsync(Engine::CancellationToken ct) {
    // The asset and the id inside it can each be missing, and the lookup below goes through both,
    // so they are checked before the start is reported.
    if (!_buildingId || !_buildingId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _buildingId is not set.");
    SendStepStartAnalytics(&_info);
    Buildings::LevelLeaveBuildingFlow* building = co_await GetObjectAsync<Buildings::LevelLeaveBuildingFlow>(_buildingId->Id(), ct);
    Engine::Transform* target = GetTargetPoint(building);
    ShowScreen(_info, target, false, nullptr);
    // Not awaited, so the step goes on to its click wait without holding for the focus.
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    Buildings::LevelLeaveBuildingView* view = nullptr;
    if (!building->TryGet(view))
        throw Engine::InvalidOperationException("Step '" + Path() + "': the exit building '" + building->GetGameObject()->Name() +
                                                "' has no LevelLeaveBuildingView.");
    // Takes one click and stops listening; the token lets a cancelled step leave this wait.
    co_await Engine::FirstAsync(view->OnLevelLeaveButtonClickAsObservable(), ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
