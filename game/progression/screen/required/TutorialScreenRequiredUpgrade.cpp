/*
 * Shows the price of a building's next weapon upgrade, its countdown and the completed mark. Two
 * subscriptions made in Run react to the building's time left and state, and the state one makes
 * the rows. Beside them the WorkItems coroutine polls while the building is idle and refreshes the
 * rows from the player's stock, until the requirement is met or the run is cancelled.
 */
#include "game/progression/screen/required/TutorialScreenRequiredUpgrade.h"

#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingLevelConfig.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialFlow.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// The shown weapon level reaches the task's: the saved level counts from 0, the task's from 1.
bool RequirementMet(const Buildings::UpgradeBuildingFlow& building, int requiredWeaponLevel) {
    const Combat::UpgradeFlow* weapon = building.WeaponUpgrade();
    return !weapon || weapon->GetLevel() >= requiredWeaponLevel;
}

} // namespace

const Engine::FieldList<TutorialScreenRequiredUpgrade>& TutorialScreenRequiredUpgrade::Fields() {
    static const Engine::FieldList<TutorialScreenRequiredUpgrade> fields =
        Engine::FieldList<TutorialScreenRequiredUpgrade>("TutorialScreenRequiredUpgrade").Base(TutorialScreenRequiredItem::Fields());
    return fields;
}

void TutorialScreenRequiredUpgrade::OnInit() { _consumablesService = Flow()->Resolve<Consumables::ConsumablesService>(); }

void TutorialScreenRequiredUpgrade::Run(ITutorialInfo& tutorialInfo, ITutorialUnlockPriceFlow*) {
    World::WorldObjectFlow* object = tutorialInfo.WorldObject();
    if (!object)
        return;
    auto* building = dynamic_cast<Buildings::UpgradeBuildingFlow*>(object);
    if (!building)
        throw Engine::InvalidOperationException("The upgrade panel's task names '" + object->GetGameObject()->Name() +
                                                "', which is not an upgrade building.");
    // Without a level config there is no price to show, so the run ends before the panel is made
    // visible.
    if (!building->WeaponUpgradeConfig())
        return;
    Engine::CompositeDisposable& disposable = RenewDisposable();
    Root()->SetActive(true);
    // Read once and passed by value, so the loop and the state callback work with the same level
    // for the whole run and do not hold the task.
    const int required = tutorialInfo.RequiredWeaponLevel();
    // Started before the rows exist; the loop yields before it first touches them, which leaves
    // room for the subscriptions below.
    WorkItems(building, required, RenewCts(false)).Forget();
    SetTime(0.0f, 0.0f);
    disposable.Add(building->TimeLeft().Subscribe([this, building](const double& left) {
        // Fetched anew on each tick, as the config can be null by then even though Run found one.
        const Buildings::UpgradeBuildingLevelConfig* config = building->WeaponUpgradeConfig();
        if (left <= 0.0 || !config)
            return;
        SetTime(static_cast<float>(left), config->Duration());
        TimeProgressActive(true);
        RowsActive(false);
    }));
    // Done shows the mark whatever the level; Idle shows either the mark or the price. Other
    // states change nothing here, and the time callback hides the rows during the countdown.
    disposable.Add(building->State().Subscribe([this, building, required](const Buildings::UpgradeBuildingStates& state) {
        if (state == Buildings::UpgradeBuildingStates::Done ||
            (state == Buildings::UpgradeBuildingStates::Idle && RequirementMet(*building, required)))
            ShowCompleted();
        else if (state == Buildings::UpgradeBuildingStates::Idle)
            SetPriceItems(*building);
    }));
}

// Clears the timer and the mark left from an earlier state, then makes rows from the current
// price. The group is switched off here; WorkItems calls ShowRows on its next idle pass.
void TutorialScreenRequiredUpgrade::SetPriceItems(const Buildings::UpgradeBuildingFlow& building) {
    TimeProgressActive(false);
    CompletedActive(false);
    RowsActive(false);
    if (const Buildings::UpgradeBuildingLevelConfig* config = building.WeaponUpgradeConfig())
        SetItems(config->Price());
}

Engine::Task<> TutorialScreenRequiredUpgrade::WorkItems(Buildings::UpgradeBuildingFlow* building, int requiredWeaponLevel,
                                                       Engine::CancellationToken ct) {
    while (true) {
        // Stands first in the loop so that the continue below also passes through it; otherwise a
        // busy building would keep the loop spinning without giving up the thread. It also takes
        // the token that ends the loop.
        co_await Engine::Yield(ct);
        if (building->GetState() != Buildings::UpgradeBuildingStates::Idle)
            continue;
        // Only the polling stops here; the completed mark is left to the state subscription.
        if (RequirementMet(*building, requiredWeaponLevel))
            co_return;
        TimeProgressActive(false);
        CompletedActive(false);
        ShowRows();
        RefreshItems(*building);
    }
}

// A row keeps just the consumable's id, so its price entry is found again by name in the current
// config. The first entry with that name wins, so a price should not list one name twice.
void TutorialScreenRequiredUpgrade::RefreshItems(const Buildings::UpgradeBuildingFlow& building) {
    const Buildings::UpgradeBuildingLevelConfig* config = building.WeaponUpgradeConfig();
    for (ItemInfo& item : ItemsList()) {
        const Consumables::ConsumableData* data = item.Id ? ConsumablesData()->GetData(*item.Id) : nullptr;
        const Consumables::RewardAmountConfig* entry = nullptr;
        if (config && data)
            for (const Consumables::RewardAmountConfig& candidate : config->Price())
                if (candidate.Name == data->Name()) {
                    entry = &candidate;
                    break;
                }
        // Reached when the config is gone, the row has no id or known data, or the current price
        // lacks the name. The exception leaves WorkItems and ends the polling.
        if (!entry)
            throw Engine::InvalidOperationException("config not found");
        // With a price of 10 and a stock of 7, 3 remain and the row stays open. With a stock of 12
        // the result is -2, so the row is completed and 0 is shown.
        const int remaining = entry->Amount - _consumablesService->GetAmountProp(*item.Id).Value();
        item.Completed = remaining < 1;
        ShowItemState(*item.UIItem, item.Completed, item.Completed ? 0 : remaining);
    }
}

void TutorialScreenRequiredUpgrade::Hide() {
    HideAll();
}

} // namespace Tarnvale::Gameplay::Tutorial
