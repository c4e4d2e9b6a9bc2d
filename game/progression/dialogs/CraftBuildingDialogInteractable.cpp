/*
 * Lets a dialog drive a craft building's popup through the building's flow and view. OnInit looks
 * both up and has to run first; until then, or when either is absent, the interact calls do
 * nothing and return false. Both interact calls report whether the building is busy, as read from
 * the flow's state.
 */
#include "game/progression/dialogs/CraftBuildingDialogInteractable.h"

#include "engine/reflect/FieldList.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/progression/dialogs/CraftDialogView.h"

namespace Tarnvale::DialogRequests {

using Gameplay::Buildings::CraftBuildingStates;

const Engine::FieldList<CraftBuildingDialogInteractable>& CraftBuildingDialogInteractable::Fields() {
    static const Engine::FieldList<CraftBuildingDialogInteractable> fields =
        Engine::FieldList<CraftBuildingDialogInteractable>("CraftBuildingDialogInteractable")
            .Base(CraftBuildingInteractable::Fields());
    return fields;
}

void CraftBuildingDialogInteractable::OnInit() {
    CraftBuildingInteractable::OnInit();
    _flow = GetFlow<Gameplay::Buildings::CraftBuildingFlow>();
    // Cleared first so that a repeated init without a flow does not keep the earlier view.
    _view = nullptr;
    if (_flow)
        _flow->TryGet(_view);
}

// Without a flow the state falls back to Idle, which is not busy. Done counts as busy along with
// Work.
bool CraftBuildingDialogInteractable::IsBusy() const {
    const CraftBuildingStates state = _flow ? _flow->GetState() : CraftBuildingStates::Idle;
    return state == CraftBuildingStates::Work || state == CraftBuildingStates::Done;
}

void CraftBuildingDialogInteractable::InitDialog(const std::string& title, const std::string& icon) {
    if (_view)
        _view->SetDialogHeaders(title, icon);
}

bool CraftBuildingDialogInteractable::OnExternalInteract(const std::string& title, const std::string& icon, bool skipAgent) {
    if (!_view || !_flow)
        return false;
    _view->UpdateDialogCraftPopup(_flow->GetState(), skipAgent);
    _view->SetDialogHeaders(title, icon);
    return IsBusy();
}

bool CraftBuildingDialogInteractable::OnExternalExitInteract(const std::string& title, const std::string& icon) {
    if (!_view || !_flow)
        return false;
    // Read once, so the popup decision and the returned value agree. Unlike OnExternalInteract, an
    // idle building gets only its headers updated.
    const bool busy = IsBusy();
    if (busy)
        _view->UpdateDialogCraftPopup(_flow->GetState(), false);
    _view->SetDialogHeaders(title, icon);
    return busy;
}

void CraftBuildingDialogInteractable::HideCraftPopup() {
    if (_view)
        _view->DestroyPopup();
}

} // namespace Tarnvale::DialogRequests
