/*
 * Drives the craft panel from two sides that share its rows, countdown and completed mark. Run
 * builds the rows, starts the WorkItems loop and subscribes to the building's time left and state.
 * The loop touches the panel only while the building is idle, and the subscriptions take over once
 * it works or is done. The loop ends with the run's token and the subscriptions with the run's
 * bag, so Run renews both before it starts anything new.
 */
#include "game/progression/screen/required/TutorialScreenRequiredCraft.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/ITutorialUnlockPriceFlow.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<TutorialScreenRequiredCraft>& TutorialScreenRequiredCraft::Fields() {
    static const Engine::FieldList<TutorialScreenRequiredCraft> fields =
        Engine::FieldList<TutorialScreenRequiredCraft>("TutorialScreenRequiredCraft").Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequiredCraft::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow* unlockPriceFlow) {
    World::WorldObjectFlow* object = tutorialInfo.WorldObject();
    if (!object)
        return;
    Engine::CompositeDisposable& disposable = RenewDisposable();
    Root()->SetActive(true);
    TimeProgressActive(false);
    CompletedActive(false);
    RowsActive(false);
    // Cancels the loop of the previous run before the rows are replaced; otherwise two loops would
    // refresh the same panel, one of them against the old building.
    const Engine::CancellationToken ct = RenewCts(true);
    auto* building = dynamic_cast<Buildings::CraftBuildingFlow*>(object);
    if (!building)
        throw Engine::InvalidOperationException("The craft panel's task names '" + object->GetGameObject()->Name() +
                                                "', which is not a craft building.");
    ClearSources();
    SetItems(building->Config().CraftPrice);
    WorkItems(building, &tutorialInfo, unlockPriceFlow, ct).Forget();
    SetTime(0.0f, 0.0f);
    // Values of zero or below are dropped, so a finished or unstarted timer neither brings the
    // countdown up nor hides the rows.
    disposable.Add(building->TimeLeft().Subscribe([this, building](const double& left) {
        if (left > 0.0)
            OnTimeLeft(*building, left);
    }));
    disposable.Add(building->StateProperty().Subscribe([this](const Buildings::CraftBuildingStates& state) {
        if (state == Buildings::CraftBuildingStates::Done)
            ShowCompleted();
    }));
}

void TutorialScreenRequiredCraft::OnTimeLeft(Buildings::CraftBuildingFlow& building, double left) {
    const float unit = building.Config().CraftDuration;
    Buildings::GasBuildingView* gas = nullptr;
    if (building.TryGet(gas)) {
        const int made = building.GetCurrentAmount();
        if (made >= 1) {
            ShowCompleted();
            // Both of the run's subscriptions end here; the bag itself lives on until the next run.
            _disposable->Dispose();
            return;
        }
        // The time left of the batch's first unit, against one unit's duration.
        SetTime(unit - (unit * static_cast<float>(building.CraftAmount() - made) - static_cast<float>(left)), unit);
    } else {
        // Other buildings count the whole batch: 3 units of 10 s run against a duration of 30 s.
        SetTime(static_cast<float>(left), unit * static_cast<float>(building.CraftAmount()));
    }
    TimeProgressActive(true);
    RowsActive(false);
}

Engine::Task<> TutorialScreenRequiredCraft::WorkItems(Buildings::CraftBuildingFlow* building, ITutorialInfo* tutorialInfo,
                                                     ITutorialUnlockPriceFlow* unlockPriceFlow, Engine::CancellationToken ct) {
    // The result's stock property is looked up once and read anew on each idle pass; without a
    // definition or id the count falls back to 0.
    const Consumables::ConsumableData* result = ConsumablesData()->GetData(building->Config().CraftResult.Name);
    const Engine::IReadOnlyReactiveProperty<int>* resultStock =
        result && result->Id() ? &Consumables().GetAmountProp(*result->Id()) : nullptr;
    while (true) {
        // Yielding comes before the state test, so the `continue` below still gives up the frame
        // instead of spinning. The token is checked here too, which is how a cancelled run leaves
        // the loop.
        co_await Engine::Yield(ct);
        if (building->GetState() != Buildings::CraftBuildingStates::Idle)
            continue;
        TimeProgressActive(false);
        CompletedActive(false);
        ShowRows();
        // The results held count once: the task is counted in results, not in inputs.
        const int have = unlockPriceFlow ? unlockPriceFlow->GetCurrentAmount() : (resultStock ? resultStock->Value() : 0);
        RefreshTaskItems(building->Config().CraftPrice, tutorialInfo->MaxAmountToCollect(), have,
                         building->Config().CraftResult.Amount, Consumables());
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
