/*
 * Has the player bring a consumable to a building that is still locked, and finishes once enough
 * has been deposited. The single sub-step checks the authored ids, waits for the building, and
 * finds the consumable's row in the unlock price. It then shows the screen, arrow and indicator
 * and counts deposits by watching the amount brought for that row. The count starts from zero at
 * that moment, so earlier deposits matter only when _useExistingAmount is set.
 */
#include "game/progression/steps/BringConsumablesUnlockTutorialStep.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/core/services/vibration/VibrationService.h"
#include "game/progression/StepTargetScope.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<BringConsumablesUnlockTutorialStep>& BringConsumablesUnlockTutorialStep::Fields() {
    using S = BringConsumablesUnlockTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("BringConsumablesUnlockTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_consumableId", &S::_consumableId)
                                                   .Field("_unlockBuildingId", &S::_unlockBuildingId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount);
    return fields;
}

void BringConsumablesUnlockTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &BringConsumablesUnlockTutorialStep::Construct, resolver);
}

std::vector<TutorialSubStep> BringConsumablesUnlockTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // Nothing runs until the returned sub-step is called. It captures this, so the step must
    // outlive it.
    return {[this, ct] { return BringConsumablesAsync(ct); }};
}

Engine::Task<> BringConsumablesUnlockTutorialStep::BringConsumablesAsync(Engine::CancellationToken ct) {
    // Both ids are checked before the first wait, so a wrongly authored step fails at once.
    if (!_unlockBuildingId || !_unlockBuildingId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _unlockBuildingId is not set.");
    if (!_consumableId || !_consumableId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId is not set.");
    auto* building = co_await GetObjectAsync<Buildings::UnlockBuildingFlow>(_unlockBuildingId->Id(), ct);
    // An unlocked building needs nothing more, so the step ends before the price lookup, the
    // analytics and the screen.
    if (building->GetState() == Buildings::UnlockBuildingStates::Unlocked)
        co_return;
    const Consumables::ConsumableData* data = GetConsumableData(*_consumableId->Id());
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId " + _consumableId->Id()->GetGuid().ToString() +
                                                " is no consumable of the level.");
    const auto& price = building->Config().UnlockPrice;
    const auto row = std::find_if(price.begin(), price.end(), [data](const auto& entry) { return entry.Name == data->Name(); });
    if (row == price.end())
        throw Engine::InvalidOperationException("Step '" + Path() + "': the price of '" + building->ObjectName() + "' has no row of '" +
                                                data->Name() + "'.");
    // The building keeps its brought amounts by position in the price list, so the row's index is
    // the key: the second row reads GetBroughtAmount(1).
    const size_t index = static_cast<size_t>(row - price.begin());
    int currentAmount = building->GetBroughtAmount(index);
    Engine::Transform* target = GetTargetPoint(building);

    SendStepStartAnalytics(&_info);
    const int maxAmount = _info.MaxAmountToCollect();
    // Either limit is enough to skip. With 20 to collect and a price of 50, 25 already brought
    // ends the step; with 80 to collect, 50 does, because the row is fully paid. The start
    // analytics have been sent by then.
    if (_useExistingAmount && (currentAmount >= maxAmount || currentAmount >= row->Amount))
        co_return;

    ShowScreen(_info, target, false, nullptr);
    ScreenSetCollectedAmount(0);
    // The arrow and the indicator go by every way out, a debug skip's cancellation too.
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(target);

    // The baseline for counting: what the building holds now is not credited to the step.
    currentAmount = building->GetBroughtAmount(index);
    int collectedAmount = 0;
    const int reqAmount = currentAmount + maxAmount;
    while (collectedAmount < maxAmount) {
        // Captures currentAmount by reference, so the wait compares with the latest baseline. The
        // variable lives in the coroutine's frame and survives the suspension.
        auto deposited = [building, index, &currentAmount] { return building->GetBroughtAmount(index) != currentAmount; };
        co_await Engine::WaitUntil(deposited, ct);
        const int delta = building->GetBroughtAmount(index) - currentAmount;
        // Only increases count: from 5 to 8 adds 3. A drop also ends the wait, but it just lowers
        // the baseline and leaves the collected amount alone.
        if (delta >= 1) {
            collectedAmount = std::clamp(collectedAmount + delta, 0, reqAmount);
            ScreenSetCollectedAmount(collectedAmount);
            if (_vibrationService)
                _vibrationService->Vibrate();
        }
        // Without moving the baseline the next wait would end at once and count the same deposit
        // again.
        currentAmount = building->GetBroughtAmount(index);
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
