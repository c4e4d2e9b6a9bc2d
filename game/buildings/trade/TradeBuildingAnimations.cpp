/*
 * Computes the two animator state hashes once and supplies the reflected field list, which carries
 * the base class's fields and adds none.
 */
#include "game/buildings/trade/TradeBuildingAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

// Filled during static initialization, so code running in another file's static initializers could
// still read 0.
const int TradeBuildingAnimations::Idle = Engine::Animator::StringToHash("Idle");
const int TradeBuildingAnimations::Work = Engine::Animator::StringToHash("Work");

const Engine::FieldList<TradeBuildingAnimations>& TradeBuildingAnimations::Fields() {
    static const Engine::FieldList<TradeBuildingAnimations> fields =
        Engine::FieldList<TradeBuildingAnimations>("TradeBuildingAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
