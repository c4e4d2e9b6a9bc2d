/*
 * Joins a popup animation and a confirm button, both optional, into one panel. A confirm click
 * does not hide the panel here: the caller reacts to the stream, calls SetShowing(false) and can
 * then await WaitForHideAsync.
 */
#include "game/presentation/widgets/ConfirmationPopup.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "game/presentation/ui/PopupAnimation.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<ConfirmationPopup>& ConfirmationPopup::Fields() {
    static const Engine::FieldList<ConfirmationPopup> fields = Engine::FieldList<ConfirmationPopup>("ConfirmationPopup")
                                                                   .Field("_animation", &ConfirmationPopup::_animation)
                                                                   .Field("_confirmButton", &ConfirmationPopup::_confirmButton);
    return fields;
}

Engine::Observable<Engine::Unit> ConfirmationPopup::OnConfirmButtonClickAsObservable() const {
    return ClickStreams::Of(_confirmButton);
}

void ConfirmationPopup::SetShowing(bool isShowing) {
    if (_animation)
        _animation->SetShowing(isShowing);
}

Engine::Task<> ConfirmationPopup::WaitForHideAsync() {
    if (_animation)
        return _animation->WaitForHideAsync();
    // An already completed task lets an awaiting caller carry on at once when there is no
    // animation to wait for.
    return Engine::CompletedTask();
}

} // namespace Tarnvale::Gameplay::Ui
