/*
 * Runs a tutorial step that brings one weapon to a required level by following its bench through
 * repeated upgrade cycles. UpgradeAsync waits for the bench, works out how many cycles are left,
 * then follows the bench's state from Idle to Done and back to Idle in each of them. _upgradeInfo
 * holds the goal and is shown while paying and working, and _collectInfo replaces it while a
 * finished upgrade waits. Stored levels count from 0 and the goal from 1, hence the "+ 1" in the
 * comparisons. The cheats skip the bench and set the level on the weapon's UpgradeFlow.
 */
#include "game/progression/steps/UpgradeTutorialStep.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/steps/UnlockBuildingTutorialStep.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

using Buildings::UpgradeBuildingStates;

const Engine::FieldList<UpgradeTutorialStep>& UpgradeTutorialStep::Fields() {
    using S = UpgradeTutorialStep;
    // The casts turn member pointers of an inherited base into pointers of S, as the other entries
    // already are.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("UpgradeTutorialStep")
            .Base(TutorialStepBase::Fields())
            .Field("_weaponId", &S::_weaponId)
            .Field("_upgradeInfo", &S::_upgradeInfo)
            .Field("_collectInfo", &S::_collectInfo)
            .Field("_collectOneTimeResource", static_cast<CollectOneTimeResource S::*>(&S::_collectOneTimeResource))
            .Field("_subTaskOverrideViews", static_cast<std::vector<SubTaskOverrideView> S::*>(&S::_subTaskOverrideViews));
    return fields;
}

UpgradeTutorialStep::UpgradeTutorialStep() : StepOneTimeOffer(OneTimeResource::Consumable::MissionType::UpgradeBuilding) {}

const World::WorldObjectId* UpgradeTutorialStep::WeaponId() const {
    return _weaponId && _weaponId->Id() ? _weaponId->Id().get() : nullptr;
}

// The strict counterpart of WeaponId(): an unset id throws with the step's path instead of giving
// null. The reference points into the asset, so _weaponId must not be replaced while UpgradeAsync
// runs.
const World::WorldObjectId& UpgradeTutorialStep::RequireWeaponId() const {
    if (!_weaponId || !_weaponId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _weaponId is not set.");
    return *_weaponId->Id();
}

std::vector<TutorialSubStep> UpgradeTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return UpgradeAsync(ct); }};
}

Engine::Task<> UpgradeTutorialStep::UpgradeAsync(Engine::CancellationToken ct) {
    const World::WorldObjectId& weaponId = RequireWeaponId();
    // The bench may not be registered yet when the step starts, so the search is repeated until it
    // succeeds. The predicate yields only a bool, hence the second lookup after the wait.
    auto benchFound = [this, &weaponId] { return FindWeaponBench(World(), &weaponId) != nullptr; };
    co_await Engine::WaitUntil(benchFound, ct);
    Buildings::UpgradeBuildingFlow* building = FindWeaponBench(World(), &weaponId);
    Combat::UpgradeFlow* weapon = building->WeaponUpgrade();
    if (!weapon)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the bench '" + building->ObjectName() +
                                                "' has no weapon to raise.");
    const int required = _upgradeInfo.RequiredWeaponLevel();
    const int stored = weapon->UpgradeLevelPersistence().Value();
    SendStepStartAnalytics(&_upgradeInfo);
    // For a goal of 3, a stored 2 is already level 3 and the step ends here, with the start event
    // sent but no screen or offer shown.
    if (stored + 1 >= required)
        co_return;

    std::string cheatInfo;
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _weaponId, "_weaponId");
    cheatInfo += "RequiredLevel: " + std::to_string(required);
    SetCheatInfo(cheatInfo);

    _upgradeInfo.SetWorldObject(building);
    _upgradeInfo.SetWorldObjectId(_weaponId->Id());
    Engine::Transform* target = GetTargetPoint(building);
    PlaceOffer(World(), GetGameObject()->Name(), target);
    SetRewards(SetPriceFlowReward(building));
    ShowScreen(_upgradeInfo, target, false, nullptr);

    StepTargetScope scope(*this);
    scope.ShowArrow(target, _upgradeInfo.ArrowPositionY()).ShowIndicator(target, _upgradeInfo.Icon());
    if (_upgradeInfo.FocusOnStart())
        ScreenPresenter()->FocusTarget(target);

    // Reads the saved level afresh on each call, unlike the stored copy above.
    auto levelReached = [weapon, required] { return weapon->UpgradeLevelPersistence().Value() + 1 >= required; };
    auto working = [building] { return building->GetState() != UpgradeBuildingStates::Idle; };
    auto done = [building] { return building->GetState() == UpgradeBuildingStates::Done; };
    // Idle means collected only after Done has been seen; before payment the bench is Idle too, so
    // the order of the waits below matters.
    auto collected = [building] { return building->GetState() == UpgradeBuildingStates::Idle; };
    // A stored 0 with a goal of 3 gives 3 - (0 + 1) = 2 cycles. The early return above keeps this
    // at 1 or more.
    const int cycles = required - (stored + 1);
    for (int i = 0; i < cycles; ++i) {
        // A bench already working or done when the step starts has been paid for, so its first
        // cycle goes straight to waiting for Done.
        if (building->GetState() == UpgradeBuildingStates::Idle) {
            co_await CollectConsumableSubTask(*building, _subTaskOverrideViews, &weaponId, 1, target, ct);
            // The level may reach the goal while the payment sub-task runs; the step then ends
            // without waiting for another cycle.
            if (levelReached())
                co_return;
            co_await Engine::WaitUntil(working, ct);
        }
        co_await Engine::WaitUntil(done, ct);
        scope.HideIndicator();
        ShowScreen(_collectInfo, target, false, nullptr);
        co_await Engine::WaitUntil(collected, ct);
        // After the last cycle the collect block stays, as there is nothing left to pay for.
        if (i < cycles - 1)
            ShowScreen(_upgradeInfo, target, false, nullptr);
    }
}

// An unset id is ignored here rather than thrown, and so is a weapon whose flow can't be found.
void UpgradeTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData&) {
    if (!_weaponId || !_weaponId->Id())
        return;
    if (auto* flow = GetObject<Combat::UpgradeFlow>(*_weaponId->Id()))
        flow->Upgrade(_upgradeInfo.RequiredWeaponLevel(), false);
}

void UpgradeTutorialStep::CheatUndo(const Project::Cheats::TutorialCheatData& cheatData) {
    if (!_weaponId || !_weaponId->Id())
        return;
    // NextTutorial receives the flow before its level is changed, so the callback still sees the
    // old level.
    auto* flow = GetObject<Combat::UpgradeFlow>(*_weaponId->Id());
    if (flow && cheatData.NextTutorial)
        cheatData.NextTutorial(flow);
    if (flow)
        flow->Upgrade(_upgradeInfo.RequiredWeaponLevel() - 1, false);
}

} // namespace Tarnvale::Gameplay::Tutorial
