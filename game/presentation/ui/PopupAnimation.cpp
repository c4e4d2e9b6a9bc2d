/*
 * Drives a popup's show flag and lets callers await the end of its hide clip. WaitForHideAsync
 * creates the completion source, and either the clip's event or the component's destruction ends
 * it and empties the slot.
 */
#include "game/presentation/ui/PopupAnimation.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Ui {

int PopupAnimation::IsShowing() {
    static const int hash = Engine::Animator::StringToHash("IsShowing");
    return hash;
}

const Engine::FieldList<PopupAnimation>& PopupAnimation::Fields() {
    static const Engine::FieldList<PopupAnimation> fields =
        Engine::FieldList<PopupAnimation>("PopupAnimation").Field("_animator", &PopupAnimation::_animator);
    return fields;
}

void PopupAnimation::SetShowing(bool isShowing) {
    if (_animator)
        _animator->SetBool(IsShowing(), isShowing);
}

Engine::Task<> PopupAnimation::WaitForHideAsync() {
    // A wait asked for after the event has fired is a new one and lasts until the next event.
    if (!_hiddenTcs)
        _hiddenTcs = std::make_unique<Engine::TaskCompletionSource<>>();
    return _hiddenTcs->Task();
}

void PopupAnimation::Animator_Internal_OnHidden() {
    // Cleared before completing: a waiter resumed here may start the next show and hide.
    if (auto tcs = std::move(_hiddenTcs))
        tcs->TrySetResult();
}

void PopupAnimation::OnAnimationEvent(const Engine::AnimationEvent& event) {
    // The string view makes this compare characters, not pointers.
    if (event.functionName == std::string_view(HiddenEventName))
        Animator_Internal_OnHidden();
}

void PopupAnimation::OnDestroy() {
    // Cancelling resumes waiters that would otherwise wait for an event that can no longer come.
    if (auto tcs = std::move(_hiddenTcs))
        tcs->TrySetCanceled();
}

} // namespace Tarnvale::Gameplay::Ui
