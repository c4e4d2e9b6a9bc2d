/*
 * Puts a dialog in front of an unlock building's popup. UpdatePopup falls back to the plain popup
 * when there is no dialog record, skips a dialog already completed, or plays it and carries on
 * from its close callback. The last two paths meet in AfterDialog, which picks between unlocking
 * and the base popup. The saved flags are reached through the dialog view, which OnInit binds to
 * the flow once the base class has initialised.
 */
#include "game/progression/dialogs/UnlockDialogView.h"

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/progression/dialogs/DialogView.h"

namespace Tarnvale::DialogRequests {

using Gameplay::Buildings::UnlockBuildingStates;

const Engine::FieldList<UnlockDialogView>& UnlockDialogView::Fields() {
    static const Engine::FieldList<UnlockDialogView> fields = Engine::FieldList<UnlockDialogView>("UnlockDialogView")
                                                                  .Base(UnlockBuildingView::Fields())
                                                                  .Field("_dialogView", &UnlockDialogView::_dialogView);
    return fields;
}

// The copy constructor leaves the pointer on the source's dialog view, so it goes through the map
// here.
void UnlockDialogView::OnCopied(const Engine::CopyMap& map) {
    UnlockBuildingView::OnCopied(map);
    _dialogView = map.MapAs(_dialogView);
}

void UnlockDialogView::OnInit() {
    UnlockBuildingView::OnInit();
    if (!_dialogView)
        throw Engine::InvalidOperationException("UnlockDialogView '" + GetGameObject()->Name() + "' has no DialogView.");
    _dialogView->Init(*Flow());
}

bool UnlockDialogView::IsFirstInteraction() const { return _dialogView && _dialogView->IsFirstInteraction(); }

bool UnlockDialogView::IsCompleted() const { return _dialogView && _dialogView->IsCompleted(); }

void UnlockDialogView::UpdatePopup(UnlockBuildingStates state) {
    // Without a dialog record this is a plain unlock view (a free one keeps its complete button).
    if (!_dialogView->Exist()) {
        UnlockBuildingView::UpdatePopup(state);
        return;
    }
    if (IsCompleted()) {
        AfterDialog(state);
        return;
    }
    if (auto* screen = Screen())
        screen->HidePanels();
    // Set when the dialog starts, while the completed flag waits for its close: a dialog cut short
    // is played again by the next UpdatePopup.
    if (auto* flags = _dialogView->DialogPersistence())
        flags->FirstInteraction = true;
    // The close callback may come after this component is destroyed, so the handle is tested
    // before any member is touched.
    auto life = GetHandle();
    _dialogView->RunDialog([this, life, state] {
        if (life.IsDestroyed())
            return;
        // Set before AfterDialog, so an UpdatePopup triggered from there finds the dialog
        // completed and does not replay it.
        if (auto* flags = _dialogView->DialogPersistence())
            flags->IsCompleted = true;
        AfterDialog(state);
    });
}

void UnlockDialogView::AfterDialog(UnlockBuildingStates state) {
    // A building without a price has nothing to show after its dialog: it unlocks.
    if (Flow()->Config().UnlockPrice.empty()) {
        Flow()->SetState(UnlockBuildingStates::Unlocked);
        return;
    }
    UnlockBuildingView::UpdatePopup(state);
}

// Skips the record and completed checks of UpdatePopup and does not go on to AfterDialog, so a
// replay neither unlocks the building nor redraws its popup.
void UnlockDialogView::ForceShowDialogue() {
    auto life = GetHandle();
    _dialogView->RunDialog([this, life] {
        if (life.IsDestroyed())
            return;
        if (auto* flags = _dialogView->DialogPersistence())
            flags->FirstInteraction = true;
    });
}

} // namespace Tarnvale::DialogRequests
