/*
 * Runs a tutorial step that ends as soon as one of several listed buildings is unlocked.
 * CreateSubSteps supplies one coroutine, UnlockBuildingAsync, which checks the authored ids,
 * resolves them into _buildings and then polls their states. The screen, the arrow and the
 * analytics concern the first listed building, whichever one is unlocked, so the order of the list
 * matters.
 */
#include "game/progression/steps/UnlockAnyBuildingTutorialStep.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<UnlockAnyBuildingTutorialStep>& UnlockAnyBuildingTutorialStep::Fields() {
    using S = UnlockAnyBuildingTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("UnlockAnyBuildingTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_buildingIdList", &S::_buildingIdList)
                                                   .Field("_weaponId", &S::_weaponId)
                                                   .Field("_info", &S::_info);
    return fields;
}

void UnlockAnyBuildingTutorialStep::Construct(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService) {
    // Kept for the unlock event, which UnlockBuildingAsync sends on both of its normal ways out.
    _analyticsService = std::move(analyticsService);
}

void UnlockAnyBuildingTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &UnlockAnyBuildingTutorialStep::Construct, resolver);
}

std::vector<TutorialSubStep> UnlockAnyBuildingTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return UnlockBuildingAsync(ct); }};
}

Engine::Task<> UnlockAnyBuildingTutorialStep::UnlockBuildingAsync(Engine::CancellationToken ct) {
    // The list needs a first building: the event and the arrow are about it.
    if (_buildingIdList.empty())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _buildingIdList is empty.");
    // The whole list is checked before the first await, so a bad id at the end fails at once and
    // not after the earlier buildings were resolved.
    for (const auto& id : _buildingIdList)
        if (!id || !id->Id())
            throw Engine::InvalidOperationException("Step '" + Path() + "': _buildingIdList holds an unset id.");
    // Without this, a second run would add the same buildings to those of the first.
    _buildings.clear();
    // Buildings are awaited one after another, so no guidance appears until the last one is
    // resolved.
    for (const auto& id : _buildingIdList)
        _buildings.push_back(co_await GetObjectAsync<Buildings::UnlockBuildingFlow>(id->Id(), ct));
    Buildings::UnlockBuildingFlow* first = _buildings.front();
    Engine::Transform* target = GetTargetPoint(first);
    // The weapon is attached only when a level above 0 is required and its id is set; otherwise
    // the info keeps the id it has.
    if (_info.RequiredWeaponLevel() > 0 && _weaponId && _weaponId->Id())
        _info.SetWorldObjectId(_weaponId->Id());
    _info.SetWorldObject(first);

    SendStepStartAnalytics(&_info);
    ShowScreen(_info, target, false, nullptr);
    // One match is enough: with three buildings, the third being unlocked ends the wait.
    auto anyUnlocked = [this] {
        for (const Buildings::UnlockBuildingFlow* building : _buildings)
            if (building->GetState() == Buildings::UnlockBuildingStates::Unlocked)
                return true;
        return false;
    };
    // A building unlocked earlier ends the step before any arrow or focus, though the start event
    // and the screen have already gone out.
    if (anyUnlocked()) {
        SendUnlockAnalytics(_analyticsService.get(), *first, TutorialIndex());
        co_return;
    }
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY());
    if (_info.FocusOnStart())
        ScreenPresenter()->FocusTarget(target);
    co_await Engine::WaitUntil(anyUnlocked, ct);
    // Reports the first building even if the second was the one unlocked.
    SendUnlockAnalytics(_analyticsService.get(), *first, TutorialIndex());
}

} // namespace Tarnvale::Gameplay::Tutorial
