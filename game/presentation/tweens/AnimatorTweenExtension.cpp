/*
 * Drives an animator's float parameter through a generic value tween, whose getter and setter
 * reach the animator by hash.
 */
#include "game/presentation/tweens/AnimatorTweenExtension.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Tweening {

Engine::Tween AnimatorTweenExtension::TweenFloat(Engine::Animator* animator, int parameterHash, float endValue,
                                                 float duration) {
    // Both lambdas hold a handle instead of the raw pointer, so a step after the animator is
    // destroyed reads 0 and writes nothing.
    Engine::Handle<Engine::Animator> handle = animator->GetHandleAs<Engine::Animator>();
    return Engine::Tweens::To([handle, parameterHash] { return handle ? handle->GetFloat(parameterHash) : 0.0f; },
                              [handle, parameterHash](float value) {
                                  if (Engine::Animator* a = handle.Get())
                                      a->SetFloat(parameterHash, value);
                              },
                              endValue, duration);
}

} // namespace Tarnvale::Gameplay::Tweening
