#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {

class IInteractable;
class InteractableTrigger;

/// The interaction agent: a world-object component that listens to its trigger volume while its
/// object runs. It greets each interactable that comes in (EnterInteract), starts an interaction
/// on every fixed step with each one inside that allows it (so finished interactions start again
/// while it stays), cancels those that forbid walking when it walks (CancelInteract) and says
/// goodbye when one leaves (ExitInteract). It may interact with several at once.
///
/// Interactions are started without being awaited, under the token of the interactable's entry
/// (one source per interactable while it stays, so standing still allocates no new one), which
/// the agent cancels when the interactable leaves or is cancelled. Entries are kept in the order they were
/// made, so exits come in the same order on every run. Main thread only.
class InteractionBase : public World::WorldObjectComponentBase, public IInteractAgent {
public:
    static const Engine::FieldList<InteractionBase>& Fields();
    ~InteractionBase() override;

    /// While true, enters and stays are ignored; exits are still handled.
    bool IsPaused() const { return _isPaused; }
    void SetIsPaused(bool paused) { _isPaused = paused; }

    /// Ends every interaction of the agent, then takes each entered object out of the trigger once
    /// (one with a single collider inside leaves, and its exit reaches ExitInteract again; one with
    /// more stays entered and interacts again on the next step).
    void ExitInteract();
    /// The same for one interactable.
    void ExitInteract(IInteractable* interactable);
    /// The agent started an interaction with it that was not ended, or the trigger holds it.
    bool HasInteract(const IInteractable* interactable) const;
    /// The owning flow's id.
    const std::shared_ptr<World::WorldObjectId>& Id() const;

    InteractableTrigger* Trigger() const { return _trigger; }
    /// Authoring, for objects built by code.
    void SetTrigger(InteractableTrigger* trigger) { _trigger = trigger; }

protected:
    InteractionBase() = default;
    /// Copies the authored trigger only.
    InteractionBase(const InteractionBase& other);

    /// Subscribes to the trigger's enter, stay and exit streams. Throws InvalidOperationException
    /// when no trigger is set.
    void OnRun() override;
    /// Stops observing the trigger and exits every started interaction; the trigger keeps its objects.
    void OnStop() override;

private:
    struct Entry {
        IInteractable* interactable = nullptr;
        std::unique_ptr<Engine::CancellationTokenSource> source;
    };

    void StayStep(IInteractable& interactable);
    void ExitStep(IInteractable& interactable);
    /// Cancels every entry's interaction and calls ExitInteract on each.
    void ExitEntries();
    Entry* Find(const IInteractable* interactable);
    void Erase(const IInteractable* interactable);

    InteractableTrigger* _trigger = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _run;
    bool _isPaused = false;
    std::vector<Entry> _interactables;
};

} // namespace Tarnvale::Gameplay::Interaction
