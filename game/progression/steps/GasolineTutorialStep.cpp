/*
 * Waits for a craft building found by the consumable's name, leads the player to it, and counts
 * units of that consumable as they enter the stock until the goal is reached. One coroutine does
 * it all: it checks the authored id, settles the starting count, shows the card and then updates
 * it on each gain. A missing id or catalogue entry ends it with an exception.
 */
#include "game/progression/steps/GasolineTutorialStep.h"

#include <algorithm>
#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<GasolineTutorialStep>& GasolineTutorialStep::Fields() {
    using S = GasolineTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("GasolineTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_consumableId", &S::_consumableId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_useExistingAmount", &S::_useExistingAmount);
    return fields;
}

std::vector<TutorialSubStep> GasolineTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return CollectAsync(ct); }};
}

Engine::Task<> GasolineTutorialStep::CollectAsync(Engine::CancellationToken ct) {
    if (!_consumableId || !_consumableId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId is not set.");
    const Consumables::ConsumablePersistenceId& id = *_consumableId->Id();
    const Engine::IReadOnlyReactiveProperty<int>& stock = GetConsumableAmountProp(id);
    const int goal = _info.MaxAmountToCollect();
    int count = 0;
    SendStepStartAnalytics(&_info);
    // With a goal of 10 and 4 in stock the count starts at 4, so 6 more are needed; with 10 in
    // stock the step ends before looking for a building or showing a card.
    if (_useExistingAmount) {
        if (stock.Value() >= goal)
            co_return;
        count = std::max(0, stock.Value());
    }

    const Consumables::ConsumableData* data = GetConsumableData(id);
    if (!data)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _consumableId " + id.GetGuid().ToString() +
                                                " names no consumable of the catalogue.");
    const std::string name = data->Name();
    auto producer = [this, &name] { return FindCraftBuildingCached(name) != nullptr; };
    co_await Engine::WaitUntil(producer, ct);
    Engine::Transform* target = GetTargetPoint(FindCraftBuildingCached(name));

    ShowScreen(_info, target, false, nullptr);
    ScreenSetCollectedAmount(count);
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    while (count < goal) {
        // Read again on each pass so that only the latest change is measured. Going from 7 to 5
        // gives -2 and leaves the count; the next rise from 5 to 8 adds 3.
        const int before = stock.Value();
        auto changed = [&stock, before] { return stock.Value() != before; };
        co_await Engine::WaitUntil(changed, ct);
        const int gain = stock.Value() - before;
        // Spending leaves the count alone: only what comes in counts.
        if (gain > 0) {
            count = std::clamp(count + gain, 0, goal);
            ScreenSetCollectedAmount(count);
        }
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
