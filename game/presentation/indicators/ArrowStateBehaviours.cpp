/*
 * Drives the arrow's show root from two animator states: one bobs it, the other shrinks it. Each
 * state starts its motion on enter and undoes it on exit, so the arrow leaves the state at its
 * resting pose.
 */
#include "game/presentation/indicators/ArrowStateBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/indicators/ArrowView.h"

namespace Tarnvale::Gameplay::Indicators {

namespace {

// Null when the animator's object has no ArrowView or the view has no show root; the callers then
// skip the motion.
Engine::Transform* ShowRootOf(Engine::Animator& animator) {
    auto* view = animator.GetGameObject()->GetComponent<ArrowView>();
    return view && view->ShowRoot() ? view->ShowRoot()->GetTransform() : nullptr;
}

} // namespace

void ArrowShownBob::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (Engine::Transform* root = ShowRootOf(animator))
        _bob.Start(*root, kHeight, kHalfPeriod, this);
}

void ArrowShownBob::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    _bob.Stop(ShowRootOf(animator), this);
}

void ArrowHideShrink::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    if (Engine::Transform* root = ShowRootOf(animator))
        Engine::Tweens::Scale(root, 0.0f, state.length).SetEase(Engine::Ease::InBack).SetId(this);
}

void ArrowHideShrink::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    // Killed before the scale is reset, or a tween still running could shrink the root again.
    Engine::Tweens::Kill(this);
    if (Engine::Transform* root = ShowRootOf(animator))
        root->SetLocalScale(glm::vec3(1.0f));
}

} // namespace Tarnvale::Gameplay::Indicators
