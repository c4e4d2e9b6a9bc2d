#include "game/presentation/hud/HandStateBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Hud {

namespace {

// The animator stays on an active object (so its triggers keep working); its first child is
// what shows and hides.
Engine::Transform* HandPointerOf(Engine::Animator& animator) {
    Engine::Transform* hand = animator.GetTransform();
    return hand->ChildCount() > 0 ? hand->GetChild(0) : nullptr;
}

} // namespace

void HandFocusBob::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    Engine::Transform* pointer = HandPointerOf(animator);
    if (!pointer)
        return;
    pointer->GetGameObject()->SetActive(true);
    _bob.Start(*pointer, kHeight, kHalfPeriod, this);
}

void HandFocusBob::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    _bob.Stop(HandPointerOf(animator), this);
}

void HandIdleHide::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (Engine::Transform* pointer = HandPointerOf(animator))
        pointer->GetGameObject()->SetActive(false);
}

} // namespace Tarnvale::Gameplay::Hud
