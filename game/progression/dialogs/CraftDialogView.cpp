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
    CraftBuildingView::ShowPopup(skipAgent);
    if (state != Gameplay::Buildings::CraftBuildingStates::Idle && _fromDialogFlow)
        _fromDialogFlow();
}

void CraftDialogView::SetDialogHeaders(const std::string& title, const std::string& icon) {
    if (!Screen())
        return;
    _fromDialogFlow = [this, title, icon] {
        Gameplay::Buildings::CraftBuildingScreen* screen = Screen();
        if (!screen)
            return;
        if (auto* idle = screen->CraftPanel()) {
            idle->SetTitleImage(title, icon);
            idle->DisableSlider();
        }
        if (auto* work = screen->CraftWorkPanel())
            work->SetTitleImage(title, icon);
    };
    _fromDialogFlow();
}

} // namespace Tarnvale::DialogRequests
