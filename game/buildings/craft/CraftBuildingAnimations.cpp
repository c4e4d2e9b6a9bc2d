/*
 * Hashes the two trigger names once, during static initialisation, so that state changes work with
 * integer ids instead of strings, and publishes a field list that adds nothing to the base class's
 * list.
 */
#include "game/buildings/craft/CraftBuildingAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const int CraftBuildingAnimations::Idle = Engine::Animator::StringToHash("Idle");
const int CraftBuildingAnimations::Work = Engine::Animator::StringToHash("Work");

const Engine::FieldList<CraftBuildingAnimations>& CraftBuildingAnimations::Fields() {
    static const Engine::FieldList<CraftBuildingAnimations> fields =
        Engine::FieldList<CraftBuildingAnimations>("CraftBuildingAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
