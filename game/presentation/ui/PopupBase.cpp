/*
 * Forwards a popup's showing flag and hide wait to its optional animation; with none set,
 * OnShowing still runs and the hide wait is already complete.
 */
#include "game/presentation/ui/PopupBase.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<PopupBase>& PopupBase::Fields() {
    static const Engine::FieldList<PopupBase> fields =
        Engine::FieldList<PopupBase>("PopupBase").Field("_animation", &PopupBase::_animation);
    return fields;
}

void PopupBase::SetShowing(bool isShowing) {
    if (_animation)
        _animation->SetShowing(isShowing);
    // Runs after the animation is told; hiding calls no hook.
    if (isShowing)
        OnShowing();
}

Engine::Task<> PopupBase::WaitForHideAsync() {
    if (_animation)
        return _animation->WaitForHideAsync();
    return Engine::CompletedTask();
}

} // namespace Tarnvale::Gameplay::Ui
