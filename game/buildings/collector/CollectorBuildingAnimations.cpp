/*
 * Supplies the state hashes the collector's triggers switch to, the lookup of its animator and its
 * reflected field list.
 */
#include "game/buildings/collector/CollectorBuildingAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"
#include "game/interaction/animation/AnimatorProvider.h"

namespace Tarnvale::Gameplay::Buildings {

// Hashed once during static initialisation, so static initialisers in other source files must not
// rely on these three values.
const int CollectorBuildingAnimations::Done = Engine::Animator::StringToHash("Done");
const int CollectorBuildingAnimations::Work = Engine::Animator::StringToHash("Work");
const int CollectorBuildingAnimations::Back = Engine::Animator::StringToHash("Back");

Engine::Animator* CollectorBuildingAnimations::GetAnimator() const {
    auto* provider = GetAnimatorProvider<Interaction::AnimatorProvider>();
    return provider ? provider->Animator() : nullptr;
}

const Engine::FieldList<CollectorBuildingAnimations>& CollectorBuildingAnimations::Fields() {
    // Built on the first call and then shared; Base brings in the parent class's fields.
    static const Engine::FieldList<CollectorBuildingAnimations> fields =
        Engine::FieldList<CollectorBuildingAnimations>("CollectorBuildingAnimations")
            .Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
