#pragma once

#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/status/UIStatusPanelBase.h"

namespace Tarnvale::Gameplay::Hud {
class IHudCraftBuilding;
}

namespace Tarnvale::Gameplay::Ui {

/// One row of the craft status screen, following one craft building: while it works, the batch's
/// product and amount with a filling timer; when done, the complete look whose buttons fly the
/// camera to the building. Works without an animator.
class CraftStatusPanel : public UIStatusPanelBase {
public:
    /// The same "ProcessState" hash as the base's.
    static int State();

    CraftStatusPanel() = default;
    CraftStatusPanel(const CraftStatusPanel& other);

    /// Follows one value of the building's state (the screen calls it with the current value and
    /// every change). The building outlives the row's run (until `Clear`).
    void StateChanged(Hud::IHudCraftBuilding& flow);

    Engine::GameObject* CompleteContainer() const { return _completeContainer; }
    Engine::Button* DoneButton() const { return _doneButton; }
    void SetCraftParts(Engine::GameObject* completeContainer, Engine::Button* doneButton) {
        _completeContainer = completeContainer;
        _doneButton = doneButton;
    }
    static const Engine::FieldList<CraftStatusPanel>& Fields();

private:
    Engine::Task<> RunAsync(Hud::IHudCraftBuilding& flow, Engine::CancellationToken token);
    Engine::Task<> CompleteWork(Hud::IHudCraftBuilding& flow, Engine::CancellationToken token);
    void UpdateInfo(const Hud::IHudCraftBuilding& flow);

    Engine::GameObject* _completeContainer = nullptr;
    Engine::Button* _doneButton = nullptr;
    /// The done button's label in the selected locale.
    Localization::DynamicLocalizedField _doneButtonField;
};

} // namespace Tarnvale::Gameplay::Ui
