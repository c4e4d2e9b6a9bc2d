/*
 * Registers the single authored field, the animator pointer, in a static list built on the first
 * call, so reflection can reach this private member.
 */
#include "game/interaction/animation/AnimatorProvider.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<AnimatorProvider>& AnimatorProvider::Fields() {
    static const Engine::FieldList<AnimatorProvider> fields =
        Engine::FieldList<AnimatorProvider>("AnimatorProvider").Field("_animator", &AnimatorProvider::_animator);
    return fields;
}

} // namespace Tarnvale::Gameplay::Interaction
