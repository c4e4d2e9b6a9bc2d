/*
 * Connects the interaction zone to the building's view, closing the popups when an interaction is
 * cancelled or the player leaves. Working and paying are left to the flow, which subscribes to
 * this component's interaction events itself.
 */
#include "game/buildings/collector/CollectorBuildingInteractable.h"

#include "engine/reflect/FieldList.h"
#include "game/buildings/collector/CollectorBuildingFlow.h"
#include "game/buildings/collector/CollectorBuildingView.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CollectorBuildingInteractable>& CollectorBuildingInteractable::Fields() {
    static const Engine::FieldList<CollectorBuildingInteractable> fields =
        Engine::FieldList<CollectorBuildingInteractable>("CollectorBuildingInteractable").Base(InteractableBase::Fields());
    return fields;
}

// The flow pointer is used at once, so the component has to belong to a CollectorBuildingFlow. The
// view may be absent.
void CollectorBuildingInteractable::OnInit() {
    InteractableBase::OnInit();
    _flow = GetFlow<CollectorBuildingFlow>();
    _view = _flow->Get<CollectorBuildingView>();
}

void CollectorBuildingInteractable::OnCancelInteract(Interaction::IInteractAgent&) { HidePopups(); }

void CollectorBuildingInteractable::OnExitInteract(Interaction::IInteractAgent&) { HidePopups(); }

// Both hide calls do nothing when their popup is closed, so a cancel followed by an exit does no
// harm.
void CollectorBuildingInteractable::HidePopups() {
    if (!_view)
        return;
    _view->HideProgressPopupAsync();
    _view->HideSpeedUpPopup();
}

} // namespace Tarnvale::Gameplay::Buildings
