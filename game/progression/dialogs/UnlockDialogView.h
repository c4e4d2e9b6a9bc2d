#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/progression/dialogs/IDialogueFlowView.h"

namespace Engine {
class CopyMap;
}

namespace Tarnvale::DialogRequests {

class DialogView;

/// An unlock building whose popup plays the building's dialog before its normal panels: once the
/// dialog is closed (or was completed in an earlier game) the popup shows the price rows, or a
/// building without a price unlocks at once. Without a dialog record it is a plain unlock view.
class UnlockDialogView : public Gameplay::Buildings::UnlockBuildingView, public IDialogueFlowView {
public:
    UnlockDialogView() = default;
    /// The authored fields only.
    UnlockDialogView(const UnlockDialogView& other) : UnlockBuildingView(other), _dialogView(other._dialogView) {}

    void UpdatePopup(Gameplay::Buildings::UnlockBuildingStates state) override;
    /// Runs the dialog again; its close sets only the first-interaction flag.
    void ForceShowDialogue();

    Gameplay::Buildings::CraftBuildingFlow* CraftBuildingFlow() const override { return nullptr; }
    bool IsFirstInteraction() const override;
    bool IsCompleted() const override;

    DialogView* View() const { return _dialogView; }
    void SetDialogView(DialogView* view) { _dialogView = view; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockDialogView>& Fields();

protected:
    /// Throws InvalidOperationException without a DialogView.
    void OnInit() override;

private:
    void AfterDialog(Gameplay::Buildings::UnlockBuildingStates state);

    DialogView* _dialogView = nullptr;
};

} // namespace Tarnvale::DialogRequests
