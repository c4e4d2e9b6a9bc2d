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
    if (!_hasRest) {
        _hasRest = true;
        _rest = pointer->LocalPosition();
    }
    pointer->GetGameObject()->SetActive(true);
    Engine::Tweens::Kill(this);
    pointer->SetLocalPosition(_rest);
    Engine::Tweens::LocalMoveY(pointer, _rest.y + kHeight, kHalfPeriod)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetId(this);
}

void HandFocusBob::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    Engine::Tweens::Kill(this);
    if (Engine::Transform* pointer = HandPointerOf(animator); pointer && _hasRest)
        pointer->SetLocalPosition(_rest);
}

void HandIdleHide::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (Engine::Transform* pointer = HandPointerOf(animator))
        pointer->GetGameObject()->SetActive(false);
}

} // namespace Tarnvale::Gameplay::Hud
