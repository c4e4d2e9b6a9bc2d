/*
 * Defines the animator state hashes that PlayIdle and PlayWork pass on.
 */
#include "game/buildings/unlock/UnlockBuildingAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

// Hashed once at start-up, so a state change needs no string work. Both names must match those in
// the animator.
const int UnlockBuildingAnimations::Idle = Engine::Animator::StringToHash("Idle");
const int UnlockBuildingAnimations::Work = Engine::Animator::StringToHash("Work");

const Engine::FieldList<UnlockBuildingAnimations>& UnlockBuildingAnimations::Fields() {
    static const Engine::FieldList<UnlockBuildingAnimations> fields =
        Engine::FieldList<UnlockBuildingAnimations>("UnlockBuildingAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
