#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/craft/CraftBuildingView.h"

namespace Tarnvale::DialogRequests {

/// The view of an NPC's request building: the building's own zone opens and closes no popup;
/// only the NPC's talk point does, titling it with the dialog's title and icon.
class CraftDialogView : public Gameplay::Buildings::CraftBuildingView {
public:
    CraftDialogView() = default;
    CraftDialogView(const CraftDialogView& other) : CraftBuildingView(other) {}

    void ShowPopup(bool) override {}
    void HidePopup() override {}

    /// Opens or refreshes the craft popup for `state`; in Work and Done puts the dialog's headers on
    /// it again.
    void UpdateDialogCraftPopup(Gameplay::Buildings::CraftBuildingStates state, bool skipAgent);
    /// Puts `title` and `icon` on the open popup's panels (the idle panel's amount slider hidden)
    /// and keeps them to put back; nothing while no popup is open.
    void SetDialogHeaders(const std::string& title, const std::string& icon);

    static const Engine::FieldList<CraftDialogView>& Fields();

private:
    /// The headers last put on the popup: the talk point sets them every frame of a visit, so
    /// the hook is made once and reads these.
    std::string _dialogTitle;
    std::string _dialogIcon;
};

} // namespace Tarnvale::DialogRequests
