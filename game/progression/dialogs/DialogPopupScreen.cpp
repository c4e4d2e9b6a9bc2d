/*
 * Localizes the talk button's label when the popup's presenter starts, and lists the screen's
 * authored fields. Clicks are not handled here: DialogFlowView takes the button from
 * ShowDialogButton and subscribes to it.
 */
#include "game/progression/dialogs/DialogPopupScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"

namespace Tarnvale::DialogRequests {

const Engine::FieldList<DialogPopupScreen>& DialogPopupScreen::Fields() {
    using S = DialogPopupScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DialogPopupScreen")
                                                   .Base(PopupScreenBase::Fields())
                                                   .Field("_showDialogButton", &S::_showDialogButton)
                                                   .Field("_talkText", &S::_talkText);
    return fields;
}

void DialogPopupScreen::Init() { _talkText.SetLocalizedText(); }

void DialogPopupScreenPresenter::OnRun(Engine::CancellationToken) {
    if (DialogPopupScreen* screen = Screen())
        screen->Init();
}

} // namespace Tarnvale::DialogRequests
