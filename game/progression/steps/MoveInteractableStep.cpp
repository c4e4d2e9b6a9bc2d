/*
 * Sends the player to a world object and ends on arrival or on a goal that does not depend on
 * position. The sub-step tests that goal first, then awaits the object, shows the task and its
 * markers, and races ArrivalAsync against GoalAsync under one linked token. Arrival is either an
 * enter event of the object's interactable or a polled distance. Whichever wait wins, the
 * indicator is hidden and an end delay follows.
 */
#include "game/progression/steps/MoveInteractableStep.h"

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/WhenAny.h"
#include "engine/core/Exceptions.h"
#include "engine/di/Construct.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/progression/StepTargetScope.h"
#include "game/progression/steps/AuthoredIds.h"
#include "game/progression/steps/LinkedWaitScope.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<MoveInteractableStep>& MoveInteractableStep::Fields() {
    using S = MoveInteractableStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("MoveInteractableStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_craftConsumableId", &S::_craftConsumableId)
                                                   .Field("_unlockWorldId", &S::_unlockWorldId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_endDelay", &S::_endDelay)
                                                   .Field("_distance", &S::_distance)
                                                   .Field("_onlyDistance", &S::_onlyDistance);
    return fields;
}

void MoveInteractableStep::Construct(std::shared_ptr<Consumables::ConsumablesService> consumablesService) {
    _consumablesService = std::move(consumablesService);
}

// A service already set through Construct is kept; otherwise the resolver supplies the arguments
// for the same method.
void MoveInteractableStep::OnConstruct(Engine::IResolver& resolver) {
    if (!_consumablesService)
        Engine::DiDetail::CallConstruct(*this, &MoveInteractableStep::Construct, resolver);
}

std::vector<TutorialSubStep> MoveInteractableStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return MoveInteractableAsync(ct); }};
}

// The craft stock is asked first and one item is enough. An unlock building that is not found
// counts as not unlocked, so the answer is then false rather than an error.
bool MoveInteractableStep::CheckConsumable() {
    if (const Consumables::ConsumablePersistenceId* craft = AuthoredId(_craftConsumableId))
        if (_consumablesService && _consumablesService->GetAmountProp(*craft).Value() > 0)
            return true;
    if (const World::WorldObjectId* unlockId = AuthoredId(_unlockWorldId))
        if (auto* building = GetObject<Buildings::UnlockBuildingFlow>(*unlockId))
            return building->GetState() == Buildings::UnlockBuildingStates::Unlocked;
    return false;
}

bool MoveInteractableStep::IsArrived(const Engine::Transform& player, const Engine::Transform& target) const {
    const glm::vec3 t = target.Position();
    const glm::vec3 p = player.Position();
    const float dx = t.x - p.x;
    const float dy = t.y - p.y;
    const float dz = t.z - p.z;
    // At the default distance of 5 an offset of (3, 0, 4) gives sqrt(25) = 5 and is not yet an
    // arrival; (3, 0, 3) gives about 4.24 and is. Height counts as much as ground distance.
    return std::sqrt(dx * dx + dy * dy + dz * dz) < _distance;
}

Engine::Task<> MoveInteractableStep::ArrivalAsync(Engine::Transform* player, Interaction::IInteractAgent* agent,
                                                  Interaction::InteractableBase* interactable, Engine::Transform* target,
                                                  Engine::CancellationToken ct) {
    // With no interactable there is no enter event to wait for, so the distance is polled instead;
    // _onlyDistance forces the same path.
    if (!interactable || _onlyDistance) {
        auto arrived = [this, player, target] { return IsArrived(*player, *target); };
        co_await Engine::WaitUntil(arrived, ct);
        co_return;
    }
    // Other agents can enter the same interactable; comparing pointers lets only the player's
    // agent end the wait.
    auto byPlayer = [agent](Interaction::IInteractAgent* entered) { return entered == agent; };
    co_await Engine::FirstAsync(interactable->OnEnterInteractAsObservable().Where(byPlayer), ct);
}

Engine::Task<> MoveInteractableStep::GoalAsync(Engine::CancellationToken ct) {
    auto reached = [this] { return CheckConsumable(); };
    co_await Engine::WaitUntil(reached, ct);
}

Engine::Task<> MoveInteractableStep::MoveInteractableAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    // Comes before the check of _worldObjectId, so a goal already met ends the step even when that
    // id is not set.
    if (CheckConsumable())
        co_return;
    // The cheat text is filled before the id check, so it lists the three ids even when the step
    // goes on to throw.
    std::string cheatInfo;
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, AuthoredId(_worldObjectId), "_worldObjectId");
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, AuthoredId(_craftConsumableId), "_craftConsumableId");
    Utils::StringBuilderExtensions::AppendColoredLine(cheatInfo, AuthoredId(_unlockWorldId), "important: _unlockWorldId");
    SetCheatInfo(cheatInfo);

    if (!AuthoredId(_worldObjectId))
        throw Engine::InvalidOperationException("Step '" + Path() + "': _worldObjectId is not set.");
    World::WorldObjectFlow* object = co_await GetObjectAsync<World::WorldObjectFlow>(_worldObjectId->Id(), ct);
    Engine::Transform* target = object->GetTransform();
    // Stays null when the object has no interactable, which later selects arrival by distance.
    // When there is one, its transform becomes the target, so the arrow, the focus and the
    // distance test share one point.
    Interaction::InteractableBase* interactable = nullptr;
    if (object->TryGet(interactable))
        target = interactable->GetTransform();
    ShowScreen(_info, target, false, nullptr);
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(target);

    // The player's world object and its interaction agent (the player module's PlayerInteraction).
    auto* player = dynamic_cast<World::WorldObjectFlow*>(co_await GetObjectFirstAsync<World::IPlayerFlow>(ct));
    auto* agent = dynamic_cast<Interaction::IInteractAgent*>(player->GetGameObject()->GetComponent<Interaction::IPlayerInteractAgent>());
    // The agent matters only for the enter event. Arrival by distance never reads it, so a player
    // without one is accepted there.
    if (!agent && interactable && !_onlyDistance)
        throw Engine::InvalidOperationException("Step '" + Path() + "': the player has no interaction agent.");
    {
        // Both waits take the race's token, so the loser is cancelled as this block ends instead
        // of polling on through the delay.
        LinkedWaitScope race(ct);
        co_await Engine::WhenAny(ArrivalAsync(player->GetTransform(), agent, interactable, target, race.Token()),
                                 GoalAsync(race.Token()));
    }
    scope.HideIndicator();
    // Uses the step's own token, as the race's is cancelled by now. The scope is declared outside
    // the race block and so lasts until this delay is over.
    co_await Engine::Delay(_endDelay, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
