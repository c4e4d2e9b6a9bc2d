/*
 * Turns the trigger's enter, stay and exit events into calls on interactables, and keeps one
 * cancellation source for each interactable it has started. OnRun opens the subscriptions held in
 * _run, StayStep adds entries, and the exit and stop paths remove them. Each removal takes the
 * entry out of the list before it cancels or calls a hook, so code that reaches the agent again
 * from there finds no stale entry.
 */
#include "game/interaction/agents/InteractionBase.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/interactables/IInteractable.h"
#include "game/interaction/triggers/InteractableTrigger.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Interaction {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

// Entries own their sources through unique_ptr and cannot be copied; the copy starts unpaused,
// with no subscriptions and no interactions.
InteractionBase::InteractionBase(const InteractionBase& other)
    : World::WorldObjectComponentBase(other), _trigger(other._trigger) {}

// The handlers capture this, so the subscriptions must end before the object does. Exit hooks are
// not called here; that is the work of OnStop.
InteractionBase::~InteractionBase() {
    if (_run)
        _run->Dispose();
}

const Engine::FieldList<InteractionBase>& InteractionBase::Fields() {
    static const Engine::FieldList<InteractionBase> fields =
        Engine::FieldList<InteractionBase>("InteractionBase").Field("_trigger", &InteractionBase::_trigger);
    return fields;
}

void InteractionBase::OnRun() {
    if (!_trigger)
        throw Engine::InvalidOperationException("The interaction agent on '" + GetGameObject()->Path() +
                                                "' has no _trigger.");
    // A second run without a stop would otherwise leave two sets of handlers, and each event would
    // be handled twice.
    if (_run)
        _run->Dispose();
    _run = std::make_unique<Engine::CompositeDisposable>();
    // The pause flag is read when the event comes, so toggling it needs no new subscription. An
    // enter dropped here is not replayed: after unpausing, the next stay goes straight to
    // StayStep.
    _run->Add(_trigger->OnEnterAsObservable().Subscribe([this](IInteractable* const& interactable) {
        if (!_isPaused)
            interactable->EnterInteract(*this);
    }));
    _run->Add(_trigger->OnStayAsObservable().Subscribe([this](const InteractableTrigger::StayArgs& stay) {
        if (!_isPaused)
            StayStep(*stay.DetectedObject);
    }));
    // Not guarded by the pause flag, so an interactable that leaves during a pause still has its
    // interaction cancelled.
    _run->Add(_trigger->OnExitAsObservable().Subscribe([this](IInteractable* const& interactable) {
        ExitStep(*interactable);
    }));
}

// Subscriptions go first, so trigger events raised by an exit hook cannot start a new interaction
// while the entries are being ended.
void InteractionBase::OnStop() {
    if (_run) {
        _run->Dispose();
        _run.reset();
    }
    ExitEntries();
}

void InteractionBase::StayStep(IInteractable& interactable) {
    if (Entry* entry = Find(&interactable); entry && !interactable.IsAgentMoveAllowed() && IsMoving()) {
        // Also after a finished interaction: walking off always cancels.
        std::unique_ptr<Engine::CancellationTokenSource> source = std::move(entry->source);
        // Erase invalidates the entry pointer, which is why the source was moved out before.
        // CancelInteract runs while the token is still live; cancellation follows.
        Erase(&interactable);
        interactable.CancelInteract(*this);
        CancelThenDispose(source);
        return;
    }
    // The only gate before a start: nothing below checks whether an earlier interaction is still
    // running, so the interactable must refuse here if it cannot take another.
    if (!interactable.CanInteract(*this))
        return;
    // An entry's source is only cancelled once it is taken out of the list, so the one of an
    // earlier interaction (which has ended) serves the next: standing still makes no new source
    // every fixed step.
    Entry* entry = Find(&interactable);
    if (!entry) {
        _interactables.push_back(Entry{&interactable, std::make_unique<Engine::CancellationTokenSource>()});
        // push_back may move the entries, so the pointer is taken afresh.
        entry = &_interactables.back();
    }
    // Copied before the call, because the interaction may run code at once that erases the entry.
    const Engine::CancellationToken token = entry->source->Token();
    interactable.InteractAsync(*this, token).Forget();
}

void InteractionBase::ExitStep(IInteractable& interactable) {
    if (Entry* entry = Find(&interactable)) {
        std::unique_ptr<Engine::CancellationTokenSource> source = std::move(entry->source);
        Erase(&interactable);
        CancelThenDispose(source);
    }
    // Called even without an entry, as an interactable may have entered and never started.
    interactable.ExitInteract(*this);
}

void InteractionBase::ExitEntries() {
    // Taken out first: an interactable's exit hook may reach the agent again.
    std::vector<Entry> entries = std::move(_interactables);
    // A moved-from vector has no guaranteed content; this makes it surely empty.
    _interactables.clear();
    for (Entry& entry : entries) {
        CancelThenDispose(entry.source);
        entry.interactable->ExitInteract(*this);
    }
}

void InteractionBase::ExitInteract() {
    ExitEntries();
    if (!_trigger)
        return;
    // A local list, so removals from the trigger do not disturb the loop.
    const std::vector<IInteractable*> entered = _trigger->EnumerateEnteredObjects();
    for (IInteractable* interactable : entered)
        _trigger->TryRemove(interactable);
}

void InteractionBase::ExitInteract(IInteractable* interactable) {
    if (!interactable)
        return;
    if (Entry* entry = Find(interactable)) {
        std::unique_ptr<Engine::CancellationTokenSource> source = std::move(entry->source);
        Erase(interactable);
        CancelThenDispose(source);
        interactable->ExitInteract(*this);
    }
    // If this removal raises an exit while the agent runs, ExitStep calls the hook a second time,
    // so exit hooks must bear repeated calls.
    if (_trigger && _trigger->IsObjectEntered(interactable))
        _trigger->TryRemove(interactable);
}

// An entry outlives its finished task, so this can be true with nothing running.
bool InteractionBase::HasInteract(const IInteractable* interactable) const {
    const bool started = std::any_of(_interactables.begin(), _interactables.end(),
                                     [interactable](const Entry& entry) { return entry.interactable == interactable; });
    return started || (_trigger && _trigger->IsObjectEntered(interactable));
}

const std::shared_ptr<World::WorldObjectId>& InteractionBase::Id() const {
    World::WorldObjectFlow* flow = GetFlow();
    if (!flow)
        throw Engine::InvalidOperationException("The interaction agent on '" + GetGameObject()->Path() +
                                                "' has no world object.");
    return flow->Id();
}

// The pointer holds only until the list next grows or shrinks.
InteractionBase::Entry* InteractionBase::Find(const IInteractable* interactable) {
    for (Entry& entry : _interactables)
        if (entry.interactable == interactable)
            return &entry;
    return nullptr;
}

void InteractionBase::Erase(const IInteractable* interactable) {
    const auto found = std::find_if(_interactables.begin(), _interactables.end(),
                                    [interactable](const Entry& entry) { return entry.interactable == interactable; });
    if (found != _interactables.end())
        _interactables.erase(found);
}

} // namespace Tarnvale::Gameplay::Interaction
