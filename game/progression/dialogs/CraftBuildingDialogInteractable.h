#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"

namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
}

namespace Tarnvale::DialogRequests {

class CraftDialogView;

/// The zone of an NPC's request building, which the NPC's talk point listens to; it shows the
/// craft popup through the building's `CraftDialogView` with the dialog's title and icon.
class CraftBuildingDialogInteractable : public Gameplay::Buildings::CraftBuildingInteractable {
public:
    CraftBuildingDialogInteractable() = default;
    CraftBuildingDialogInteractable(const CraftBuildingDialogInteractable& other) : CraftBuildingInteractable(other) {}

    void InitDialog(const std::string& title, const std::string& icon);
    /// Shows or refreshes the craft popup; true when the building is working or done.
    bool OnExternalInteract(const std::string& title, const std::string& icon, bool skipAgent);
    /// Refreshes the popup while the building is working or done; true then.
    bool OnExternalExitInteract(const std::string& title, const std::string& icon);
    void HideCraftPopup();

    CraftDialogView* View() const { return _view; }

    static const Engine::FieldList<CraftBuildingDialogInteractable>& Fields();

protected:
    void OnInit() override;

private:
    bool IsBusy() const;

    Gameplay::Buildings::CraftBuildingFlow* _flow = nullptr;
    CraftDialogView* _view = nullptr;
};

} // namespace Tarnvale::DialogRequests
