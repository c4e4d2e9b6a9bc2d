/*
 * Carries a rescue through as one task: the flow, the view and an optional dialogue are found once
 * at init, then each interaction checks the lock and the condition, fills the popup and waits for
 * the dialogue. The saved flag is set last, so an interaction cancelled while the popup fills
 * leaves the survivor locked and can be started again.
 */
#include "game/combat/survivors/SurvivorInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/survivors/SurvivorDialogue.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorView.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SurvivorInteractable>& SurvivorInteractable::Fields() {
    static const Engine::FieldList<SurvivorInteractable> fields =
        Engine::FieldList<SurvivorInteractable>("SurvivorInteractable").Base(InteractableBase::Fields());
    return fields;
}

void SurvivorInteractable::OnInit() {
    _flow = GetFlow<SurvivorFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("SurvivorInteractable sits on no SurvivorFlow.");
    _view = _flow->Get<SurvivorView>();
    // May stay null, unlike the flow and the view: the rescue then goes straight from the filled
    // popup to the unlock.
    _dialogue = _flow->Get<SurvivorDialogue>();
    if (!_view)
        throw Engine::InvalidOperationException("Survivor '" + _flow->ObjectName() + "' has no SurvivorView.");
}

Engine::Task<> SurvivorInteractable::OnInteractAsync(Interaction::IInteractAgent& agent, Engine::CancellationToken ct) {
    (void)agent;
    SurvivorFlow* flow = _flow;
    if (flow->IsUnlocked())
        co_return;
    if (!flow->IsReadyToUnlock()) {
        _view->ShowTargetText();
        co_return;
    }
    co_await _view->ShowProgressPopupAsync(GetTransform(), ct);
    if (SurvivorDialogue* dialogue = _dialogue) {
        dialogue->RunDialogue();
        auto completed = [dialogue] { return dialogue->IsCompleted(); };
        co_await Engine::WaitUntil(completed, ct);
    }
    flow->SetUnlocked();
}

void SurvivorInteractable::OnCancelInteract(Interaction::IInteractAgent& agent) {
    (void)agent;
    // Null until init has found the view, so a cancel that comes earlier does nothing.
    if (_view)
        _view->HideProgressPopupAsync().Forget();
}

void SurvivorInteractable::OnExitInteract(Interaction::IInteractAgent& agent) {
    (void)agent;
    if (_view)
        _view->HideProgressPopupAsync().Forget();
}

} // namespace Tarnvale::Gameplay::Combat
