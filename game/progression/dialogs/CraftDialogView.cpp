/*
 * Opens the craft popup when the NPC's talk point asks for it and puts the dialog's title and icon
 * on its idle and work panels. SetDialogHeaders keeps the texts and makes one hook that reads
 * them, and UpdateDialogCraftPopup runs that hook again after showing the popup in a state other
 * than Idle.
 */
#include "game/progression/dialogs/CraftDialogView.h"

#include "engine/reflect/FieldList.h"
#include "game/buildings/craft/ui/CraftBuildingScreen.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"

namespace Tarnvale::DialogRequests {

const Engine::FieldList<CraftDialogView>& CraftDialogView::Fields() {
    static const Engine::FieldList<CraftDialogView> fields =
        Engine::FieldList<CraftDialogView>("CraftDialogView").Base(CraftBuildingView::Fields());
    return fields;
}

void CraftDialogView::UpdateDialogCraftPopup(Gameplay::Buildings::CraftBuildingStates state, bool skipAgent) {
    // The qualified call is needed: this class overrides ShowPopup to do nothing.
    CraftBuildingView::ShowPopup(skipAgent);
    if (state != Gameplay::Buildings::CraftBuildingStates::Idle && _fromDialogFlow)
        _fromDialogFlow();
}

void CraftDialogView::SetDialogHeaders(const std::string& title, const std::string& icon) {
    if (!Screen())
        return;
    // Same-sized texts are copied into the buffers they already have.
    _dialogTitle = title;
    _dialogIcon = icon;
    if (!_fromDialogFlow)
        _fromDialogFlow = [this] {
            // Fetched on every run, not captured, so the hook keeps no screen of an earlier popup.
            Gameplay::Buildings::CraftBuildingScreen* screen = Screen();
            if (!screen)
                return;
            if (auto* idle = screen->CraftPanel()) {
                idle->SetTitleImage(_dialogTitle, _dialogIcon);
                idle->DisableSlider();
            }
            if (auto* work = screen->CraftWorkPanel())
                work->SetTitleImage(_dialogTitle, _dialogIcon);
        };
    _fromDialogFlow();
}

} // namespace Tarnvale::DialogRequests
