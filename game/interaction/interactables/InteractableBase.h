#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/interaction/interactables/IInteractable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// The base of every interactive object: keeps the one agent that is interacting, decides which
/// agents are suitable (the player's, by default) and publishes three streams that views, screens,
/// steps and quests follow. Subclasses override the On… hooks.
///
/// Idle (no agent) → interacting: InteractAsync passes its tests (initialised, interaction active,
/// suitable agent). Back to idle: the body ends or is cancelled, or CancelInteract or ExitInteract
/// is called for any agent. A body that fails otherwise keeps the agent until the next cancel or
/// exit. Main thread only. Ownership: the interactable owns its subjects; subscribers dispose
/// their subscriptions. The agent is held by pointer only while an interaction runs.
class InteractableBase : public World::WorldObjectComponentBase, public IInteractable {
public:
    static const Engine::FieldList<InteractableBase>& Fields();

    /// Calls OnEnterInteract, then publishes the enter, for a suitable agent only.
    void EnterInteract(IInteractAgent& agent) final;
    /// Starts nothing (completes at once) before Init or after Clear, while the interaction is
    /// switched off, or for an unsuitable agent. Otherwise sets the agent, publishes the interact,
    /// awaits the body (a cancellation of it ends quietly) and clears the agent.
    Engine::Task<> InteractAsync(IInteractAgent& agent, Engine::CancellationToken ct) final;
    /// Clears the agent, calls OnCancelInteract, publishes on the exit stream.
    void CancelInteract(IInteractAgent& agent) final;
    /// Clears the agent, calls OnExitInteract, publishes on the exit stream.
    void ExitInteract(IInteractAgent& agent) final;
    /// False while an agent interacts; otherwise true when walking is allowed or the agent stands.
    bool CanInteract(IInteractAgent& agent) override;
    bool IsAgentMoveAllowed() const final { return _isAgentMoveAllowed; }
    Engine::Observable<Engine::Unit> OnDisabledAsObservable() const final;

    /// Suitable agents that came in (after OnEnterInteract).
    Engine::Observable<IInteractAgent*> OnEnterInteractAsObservable() const { return _enterInteractSubject.AsObservable(); }
    /// Agents whose presence ended, by an exit or a cancel alike.
    Engine::Observable<IInteractAgent*> OnExitInteractAsObservable() const { return _exitInteractSubject.AsObservable(); }
    /// Agents for which an interaction starts (before its body runs): once per fixed step while an
    /// agent stands inside and the body ends at once.
    Engine::Observable<IInteractAgent*> OnInteractAsObservable() const { return _interactSubject.AsObservable(); }

    /// While false, InteractAsync starts nothing; a running interaction goes on, enter, cancel and
    /// exit keep working.
    void SetInteractionActive(bool isActive) { _isInteractionActive = isActive; }
    bool IsInteractionActive() const { return _isInteractionActive; }
    /// An interaction is running.
    bool HasAgent() const { return _agent != nullptr; }
    IInteractAgent* Agent() const { return _agent; }

    /// Authoring, for objects built by code.
    void SetAgentMoveAllowed(bool allowed) { _isAgentMoveAllowed = allowed; }

protected:
    InteractableBase() = default;
    /// Copies the authored setting only.
    InteractableBase(const InteractableBase& other);

    /// The base rule: the agent is the player's agent and its object still exists.
    virtual bool IsSuitableAgent(IInteractAgent& agent);
    virtual void OnEnterInteract(IInteractAgent& agent) { (void)agent; }
    /// The interaction itself; here it ends at once.
    virtual Engine::Task<> OnInteractAsync(IInteractAgent& agent, Engine::CancellationToken ct);
    virtual void OnCancelInteract(IInteractAgent& agent) { (void)agent; }
    virtual void OnExitInteract(IInteractAgent& agent) { (void)agent; }

private:
    bool _isAgentMoveAllowed = false;
    IInteractAgent* _agent = nullptr;
    Engine::Subject<IInteractAgent*> _enterInteractSubject;
    Engine::Subject<IInteractAgent*> _exitInteractSubject;
    Engine::Subject<IInteractAgent*> _interactSubject;
    bool _isInteractionActive = true;
};

} // namespace Tarnvale::Gameplay::Interaction
