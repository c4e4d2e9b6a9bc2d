#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace Tarnvale::Gameplay::Interaction {

class IInteractAgent;

/// Something in the world that reacts to an agent walking into it. The agent calls EnterInteract
/// when it comes in, InteractAsync again and again while it stays (each fixed step the previous
/// one has ended), CancelInteract when it starts to walk inside one that forbids walking, and
/// ExitInteract when it leaves. Main thread only.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void EnterInteract(IInteractAgent& agent) = 0;
    /// Started without being awaited by the agent: its failures reach the unobserved-failure handler.
    virtual Engine::Task<> InteractAsync(IInteractAgent& agent, Engine::CancellationToken ct) = 0;
    virtual void CancelInteract(IInteractAgent& agent) = 0;
    virtual void ExitInteract(IInteractAgent& agent) = 0;
    virtual bool CanInteract(IInteractAgent& agent) = 0;
    virtual bool IsAgentMoveAllowed() const = 0;
    /// A signal each time the interactable's object is deactivated (or destroyed while active);
    /// completes at once when the interactable is gone.
    virtual Engine::Observable<Engine::Unit> OnDisabledAsObservable() const = 0;
};

} // namespace Tarnvale::Gameplay::Interaction
