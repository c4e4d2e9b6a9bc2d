#pragma once

#include <memory>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Tarnvale::Gameplay::Ui {

/// The show/hide protocol of popups: one animator flag "IsShowing" and an event at the end of
/// the hide clip ("Animator_Internal_OnHidden") that ends the pending hide wait. At most one wait
/// is pending; a finished or cancelled one is never reused.
class PopupAnimation : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    /// The name of the hide clip's closing event.
    static constexpr const char* HiddenEventName = "Animator_Internal_OnHidden";

    PopupAnimation() = default;
    PopupAnimation(const PopupAnimation& other) : Component(other), _animator(other._animator) {}

    /// The parameter hash of "IsShowing".
    static int IsShowing();

    /// Sets "IsShowing" on the animator (no animator: nothing).
    void SetShowing(bool isShowing);
    /// The end of the next hide clip; the wait is made on first call and shared until it ends.
    Engine::Task<> WaitForHideAsync();
    /// The hide clip's closing event: ends the pending wait, if any.
    void Animator_Internal_OnHidden();
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;

    Engine::Animator* GetAnimator() const { return _animator; }
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }

    static const Engine::FieldList<PopupAnimation>& Fields();

protected:
    /// A popup destroyed while its hide is awaited cancels the wait.
    void OnDestroy() override;

private:
    Engine::Animator* _animator = nullptr;
    std::unique_ptr<Engine::TaskCompletionSource<>> _hiddenTcs;
};

} // namespace Tarnvale::Gameplay::Ui
