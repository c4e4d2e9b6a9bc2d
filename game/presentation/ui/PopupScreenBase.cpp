/*
 * Wraps a screen's show and hide in an optional popup animation. Show activates the object before
 * setting the flag, and Hide clears the flag, waits, then deactivates.
 */
#include "game/presentation/ui/PopupScreenBase.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<PopupScreenBase>& PopupScreenBase::Fields() {
    static const Engine::FieldList<PopupScreenBase> fields = Engine::FieldList<PopupScreenBase>("PopupScreenBase")
                                                                 .Base(ScreenBase::Fields())
                                                                 .Field("_animation", &PopupScreenBase::_animation);
    return fields;
}

void PopupScreenBase::Show(ScreenOpenType openType) {
    ScreenBase::Show(openType);
    SetShowing(true);
}

Engine::Task<> PopupScreenBase::Hide() {
    SetShowing(false);
    // ScreenBase::Hide deactivates the object at once, so running it before this wait ends would
    // remove the popup from view in mid-animation.
    co_await WaitForHideAsync();
    co_await ScreenBase::Hide();
}

void PopupScreenBase::SetShowing(bool isShowing) {
    if (_animation)
        _animation->SetShowing(isShowing);
}

Engine::Task<> PopupScreenBase::WaitForHideAsync() {
    if (_animation)
        return _animation->WaitForHideAsync();
    return Engine::CompletedTask();
}

} // namespace Tarnvale::Gameplay::Ui
