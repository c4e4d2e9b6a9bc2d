/*
 * Runs a tutorial step that lasts until one authored building is Unlocked, and defines two free
 * helpers: the "unlock" event and the weapon bench search, which UpgradeTutorialStep also uses.
 * CreateSubSteps hands out a single sub-step, UnlockBuildingAsync, which waits for the building,
 * fills _info, shows the screen, runs the payment sub-task and then watches the building's state.
 * _info is the shared state: it is filled before the start event and the screen use it, and
 * OnSubStepComplete passes it on again for the end event. CheatSkip looks the building up directly
 * instead of waiting for it.
 */
#include "game/progression/steps/UnlockBuildingTutorialStep.h"

#include <string>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/upgrade/UpgradeBuildingFlow.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/ITutorialScreenPresenter.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/TutorialCheatData.h"
#include "game/services/analytics/AnalyticsMessage.h"
#include "game/services/analytics/IAnalyticsService.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

void SendUnlockAnalytics(Services::Analytics::IAnalyticsService* analytics, const Buildings::UnlockBuildingFlow& building,
                         int tutorialIndex) {
    // Without a service the event is dropped, so callers pass their pointer unchecked.
    if (!analytics)
        return;
    Services::Analytics::AnalyticsMessage message;
    message.Add("name", building.ConfigId());
    message.Add("amount", "Unlock");
    message.Add("level", static_cast<std::int32_t>(tutorialIndex));
    analytics->ReportEvent("unlock", message);
}

// Returns the first match in the registry's order. Guids are compared rather than addresses, so an
// equal id held by a different asset still matches. Null arguments give null, which lets callers
// pass WeaponId() straight in.
Buildings::UpgradeBuildingFlow* FindWeaponBench(const World::WorldObjectsService* world, const World::WorldObjectId* weaponId) {
    if (!world || !weaponId)
        return nullptr;
    // The registry's own list: a per-frame test makes no list of its own.
    for (World::WorldObjectFlow* object : world->GetObjects()) {
        auto* bench = dynamic_cast<Buildings::UpgradeBuildingFlow*>(object);
        if (!bench)
            continue;
        // A bench may have no weapon id; it is passed over.
        const auto weapon = bench->WeaponId();
        if (weapon && weapon->GetGuid() == weaponId->GetGuid())
            return bench;
    }
    return nullptr;
}

const Engine::FieldList<UnlockBuildingTutorialStep>& UnlockBuildingTutorialStep::Fields() {
    using S = UnlockBuildingTutorialStep;
    // Built on the first call and shared by all steps of this type. The two casts are needed
    // because those members are inherited: their member pointers have the base's type, not S's.
    static const Engine::FieldList<S> fields =
        Engine::FieldList<S>("UnlockBuildingTutorialStep")
            .Base(TutorialStepBase::Fields())
            .Field("_buildingId", &S::_buildingId)
            .Field("_weaponId", &S::_weaponId)
            .Field("_info", &S::_info)
            .Field("_collectOneTimeResource", static_cast<CollectOneTimeResource S::*>(&S::_collectOneTimeResource))
            .Field("_subTaskOverrideViews", static_cast<std::vector<SubTaskOverrideView> S::*>(&S::_subTaskOverrideViews));
    return fields;
}

UnlockBuildingTutorialStep::UnlockBuildingTutorialStep()
    : StepOneTimeOffer(OneTimeResource::Consumable::MissionType::UnlockBuilding) {}

void UnlockBuildingTutorialStep::Construct(std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService) {
    _analyticsService = std::move(analyticsService);
}

void UnlockBuildingTutorialStep::OnConstruct(Engine::IResolver& resolver) {
    Engine::DiDetail::CallConstruct(*this, &UnlockBuildingTutorialStep::Construct, resolver);
}

// Either the asset or the id inside it may be unset, and both cases give null. The returned
// pointer does not keep the id alive.
const World::WorldObjectId* UnlockBuildingTutorialStep::WeaponId() const {
    return _weaponId && _weaponId->Id() ? _weaponId->Id().get() : nullptr;
}

const World::WorldObjectId* UnlockBuildingTutorialStep::BuildingId() const {
    return _buildingId && _buildingId->Id() ? _buildingId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> UnlockBuildingTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The lambda holds a bare this, so the step must outlive the sub-step.
    return {[this, ct] { return UnlockBuildingAsync(ct); }};
}

Engine::Task<> UnlockBuildingTutorialStep::UnlockBuildingAsync(Engine::CancellationToken ct) {
    // Checked before the wait, so an unset id fails at once and names the step.
    if (!_buildingId || !_buildingId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _buildingId is not set.");
    Buildings::UnlockBuildingFlow* building = co_await GetObjectAsync<Buildings::UnlockBuildingFlow>(_buildingId->Id(), ct);
    Engine::Transform* target = GetTargetPoint(building);
    std::string cheatInfo;
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, _buildingId, "_buildingId");
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, WeaponId(), "_weaponId");
    SetCheatInfo(cheatInfo);

    PlaceOffer(World(), GetGameObject()->Name(), target);
    Buildings::UpgradeBuildingFlow* bench = nullptr;
    // With a required level of 0, or no weapon id, bench stays null and the building's own price
    // is shown. The weapon id goes into _info even when no bench was found.
    if (_info.RequiredWeaponLevel() > 0 && WeaponId()) {
        bench = FindWeaponBench(World(), WeaponId());
        _info.SetWorldObjectId(_weaponId->Id());
    }
    // With a required level of 3, a weapon at level 2 shows the bench's price, and one at level 3
    // shows the building's. A bench without a weapon also falls back to the building.
    const bool weaponShort = bench && bench->WeaponUpgrade() && bench->WeaponUpgrade()->GetLevel() < _info.RequiredWeaponLevel();
    SetRewards(SetPriceFlowReward(weaponShort ? static_cast<World::WorldObjectFlow*>(bench) : building));
    _info.SetWorldObject(building);

    SendStepStartAnalytics(&_info);
    ShowScreen(_info, target, false, nullptr);
    // A building unlocked earlier still sends the start and "unlock" events, but returns before
    // the arrow, the indicator and the payment sub-task.
    if (building->GetState() == Buildings::UnlockBuildingStates::Unlocked) {
        SendUnlockAnalytics(_analyticsService.get(), *building, TutorialIndex());
        co_return;
    }
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (_info.FocusOnStart())
        ScreenPresenter()->FocusTarget(target);
    // Payment is followed on the building itself, even when the rewards above came from the bench.
    co_await CollectConsumableSubTask(*building, _subTaskOverrideViews, _buildingId->Id().get(), 1, target, ct);
    scope.HideIndicator();
    // The end of the payment sub-task is not taken as proof of the unlock: the event goes out only
    // once the state says Unlocked.
    auto unlocked = [building] { return building->GetState() == Buildings::UnlockBuildingStates::Unlocked; };
    co_await Engine::WaitUntil(unlocked, ct);
    SendUnlockAnalytics(_analyticsService.get(), *building, TutorialIndex());
}

// The building is unlocked before NextTutorial receives it. If it can't be found, the weapon's
// bench is handed over instead and nothing is unlocked.
void UnlockBuildingTutorialStep::CheatSkip(const Project::Cheats::TutorialCheatData& cheatData) {
    auto* building = _buildingId && _buildingId->Id() ? GetObject<Buildings::UnlockBuildingFlow>(*_buildingId->Id()) : nullptr;
    if (building) {
        building->ForceUnlock();
        if (cheatData.NextTutorial)
            cheatData.NextTutorial(building);
    }
    Buildings::UpgradeBuildingFlow* upgrade = FindWeaponBench(World(), WeaponId());
    if (!building && upgrade && cheatData.NextTutorial)
        cheatData.NextTutorial(upgrade);
}

} // namespace Tarnvale::Gameplay::Tutorial
