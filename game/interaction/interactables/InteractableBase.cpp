/*
 * Runs the life of an interaction around the subclass hooks. Enter, cancel and exit call their
 * hook first and publish afterwards, while InteractAsync publishes before it awaits the body. The
 * stored agent marks an interaction as running: CanInteract refuses while it is set, and the end
 * of the body, a cancel or an exit clears it.
 */
#include "game/interaction/interactables/InteractableBase.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObservableDisableTrigger.h"
#include "game/interaction/agents/IInteractAgent.h"

namespace Tarnvale::Gameplay::Interaction {

InteractableBase::InteractableBase(const InteractableBase& other)
    : World::WorldObjectComponentBase(other), _isAgentMoveAllowed(other._isAgentMoveAllowed) {}

const Engine::FieldList<InteractableBase>& InteractableBase::Fields() {
    static const Engine::FieldList<InteractableBase> fields =
        Engine::FieldList<InteractableBase>("InteractableBase")
            .Field("_isAgentMoveAllowed", &InteractableBase::_isAgentMoveAllowed);
    return fields;
}

void InteractableBase::EnterInteract(IInteractAgent& agent) {
    if (!IsSuitableAgent(agent))
        return;
    OnEnterInteract(agent);
    _enterInteractSubject.OnNext(&agent);
}

Engine::Task<> InteractableBase::InteractAsync(IInteractAgent& agent, Engine::CancellationToken ct) {
    if (!IsInited() || !_isInteractionActive || !IsSuitableAgent(agent))
        co_return;
    // The object may be destroyed while the body waits: the handle tells, the memory may not.
    const Engine::Handle<Engine::Component> self = GetHandle();
    // Set before publishing, so subscribers already see HasAgent as true.
    _agent = &agent;
    _interactSubject.OnNext(&agent);
    try {
        co_await OnInteractAsync(agent, ct);
    } catch (const Engine::OperationCanceledException&) {
    }
    if (!self.IsDestroyed())
        _agent = nullptr;
}

void InteractableBase::CancelInteract(IInteractAgent& agent) {
    // Cleared first, so the hook and the subscribers see an idle object. The body itself is not
    // stopped here; it can only watch the token it was given.
    _agent = nullptr;
    OnCancelInteract(agent);
    _exitInteractSubject.OnNext(&agent);
}

void InteractableBase::ExitInteract(IInteractAgent& agent) {
    _agent = nullptr;
    OnExitInteract(agent);
    _exitInteractSubject.OnNext(&agent);
}

bool InteractableBase::CanInteract(IInteractAgent& agent) {
    // Even the agent that is interacting is refused, which keeps a second body from starting for
    // callers that ask first.
    if (_agent)
        return false;
    return _isAgentMoveAllowed || !agent.IsMoving();
}

Engine::Observable<Engine::Unit> InteractableBase::OnDisabledAsObservable() const {
    return Engine::OnDisabledAsObservable(this);
}

bool InteractableBase::IsSuitableAgent(IInteractAgent& agent) {
    if (!dynamic_cast<IPlayerInteractAgent*>(&agent))
        return false;
    // The interface cannot tell whether its object still exists, so the agent is cast across to
    // Component; an agent that is not a component is unsuitable.
    auto* component = dynamic_cast<Engine::Component*>(&agent);
    return component && !component->IsDestroyed();
}

Engine::Task<> InteractableBase::OnInteractAsync(IInteractAgent& agent, Engine::CancellationToken ct) {
    (void)agent;
    (void)ct;
    return Engine::CompletedTask();
}

} // namespace Tarnvale::Gameplay::Interaction
