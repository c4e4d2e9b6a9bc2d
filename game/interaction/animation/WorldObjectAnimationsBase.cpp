/*
 * Keeps the animator's triggers in step with one remembered state, which changes only when a
 * trigger is really set.
 */
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<WorldObjectAnimationsBase>& WorldObjectAnimationsBase::Fields() {
    static const Engine::FieldList<WorldObjectAnimationsBase> fields =
        Engine::FieldList<WorldObjectAnimationsBase>("WorldObjectAnimationsBase")
            .Field("_animatorProvider", &WorldObjectAnimationsBase::_animatorProvider);
    return fields;
}

void WorldObjectAnimationsBase::ChangeState(int state, bool force) {
    if (state == _state && !force)
        return;
    // Leaving before the state is stored means a request made without an animator isn't
    // remembered, so the same request works once one is there.
    if (!_animatorProvider)
        return;
    Engine::Animator* animator = _animatorProvider->Animator();
    if (!animator)
        return;
    // NoState is a marker and not a trigger's hash, so there is nothing to reset.
    if (_state != NoState)
        animator->ResetTrigger(_state);
    _state = state;
    animator->SetTrigger(state);
}

} // namespace Tarnvale::Gameplay::Interaction
