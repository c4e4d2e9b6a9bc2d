/*
 * Works with two authored objects in one sub-step: one carries the dialog and is what the task
 * points at, the other has the interactable that must be entered. Both are awaited before the
 * start is reported and the screen shown. The enter event then hides the dialog, and a last focus
 * on its place is awaited before the step ends.
 */
#include "game/progression/steps/MysteryTutorialStep.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/progression/IDialogFlowView.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Tutorial {

const Engine::FieldList<MysteryTutorialStep>& MysteryTutorialStep::Fields() {
    using S = MysteryTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("MysteryTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_interactableId", &S::_interactableId)
                                                   .Field("_deactiveId", &S::_deactiveId)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> MysteryTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return WorkAsync(ct); }};
}

Engine::Task<> MysteryTutorialStep::WorkAsync(Engine::CancellationToken ct) {
    // Both ids are checked before the first co_await, so a wrongly authored step fails at once
    // instead of after waiting for one of the objects.
    if (!_deactiveId || !_deactiveId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _deactiveId is not set.");
    if (!_interactableId || !_interactableId->Id())
        throw Engine::InvalidOperationException("Step '" + Path() + "': _interactableId is not set.");
    World::WorldObjectFlow* dialog = co_await GetObjectAsync<World::WorldObjectFlow>(_deactiveId->Id(), ct);
    auto* view = dialog->GetGameObject()->GetComponent<IDialogFlowView>();
    // Checked before the screen is shown, since the step could not finish without a view to hide.
    if (!view)
        throw Engine::InvalidOperationException("Step '" + Path() + "': _deactiveId object '" + dialog->ObjectName() +
                                                "' has no DialogFlowView.");
    World::WorldObjectFlow* place = co_await GetObjectAsync<World::WorldObjectFlow>(_interactableId->Id(), ct);
    // Taken from the dialog's object, not from the place the player must reach; the closing focus
    // uses the same point.
    Engine::Transform* target = GetTargetPoint(dialog);
    SendStepStartAnalytics(&_info);
    ShowScreen(_info, target, false, nullptr);
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    Interaction::InteractableBase* interactable = nullptr;
    if (!place->TryGet(interactable))
        throw Engine::InvalidOperationException("Step '" + Path() + "': _interactableId object '" + place->ObjectName() +
                                                "' has no interactable.");
    // The first enter event ends the wait, whichever agent raised it.
    co_await Engine::FirstAsync(interactable->OnEnterInteractAsObservable(), ct);
    // Hidden before the focus, so the camera shows the spot with the dialog gone. Unlike the
    // optional focus at the start this one is awaited, which holds the step open until it ends.
    view->Hide();
    co_await FocusTargetAsync(target, kFocusSeconds, ct);
}

} // namespace Tarnvale::Gameplay::Tutorial
