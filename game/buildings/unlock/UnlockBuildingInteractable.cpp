/*
 * Ties an unlockable object's interaction point to its flow: starts are refused once the flow is
 * Unlocked, and a started interaction stays open until its token is cancelled.
 */
#include "game/buildings/unlock/UnlockBuildingInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockBuildingInteractable>& UnlockBuildingInteractable::Fields() {
    static const Engine::FieldList<UnlockBuildingInteractable> fields =
        Engine::FieldList<UnlockBuildingInteractable>("UnlockBuildingInteractable").Base(InteractableBase::Fields());
    return fields;
}

void UnlockBuildingInteractable::OnInit() {
    InteractableBase::OnInit();
    _flow = GetFlow<UnlockBuildingFlow>();
}

bool UnlockBuildingInteractable::CanInteract(Interaction::IInteractAgent& agent) {
    // The flow is checked for null before its state is read, so an object without one refuses
    // every interaction.
    return InteractableBase::CanInteract(agent) && _flow && _flow->GetState() != UnlockBuildingStates::Unlocked;
}

Engine::Task<> UnlockBuildingInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    // The condition is never true, so only cancelling ct ends the wait.
    co_await Engine::WaitUntil([] { return false; }, ct);
}

} // namespace Tarnvale::Gameplay::Buildings
