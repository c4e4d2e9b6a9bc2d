/*
 * Routes the unlock event of a skin's animation, matched by name, to the subject behind the unlock
 * stream.
 */
#include "game/combat/survivors/SurvivorAnimatorProvider.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Combat {

SurvivorAnimatorProvider::SurvivorAnimatorProvider() { BindEvents(); }

// Only the base part is copied: subscribers of the source hear nothing from the copy.
SurvivorAnimatorProvider::SurvivorAnimatorProvider(const SurvivorAnimatorProvider& other) : AnimatorProvider(other) {
    BindEvents();
}

void SurvivorAnimatorProvider::BindEvents() {
    // The method table captures this provider: a copy binds its own.
    _events.Bind("Animator_Internal_OnUnlocked", [this] { Animator_Internal_OnUnlocked(); });
}

// Adds no field of its own to those of the base.
const Engine::FieldList<SurvivorAnimatorProvider>& SurvivorAnimatorProvider::Fields() {
    static const Engine::FieldList<SurvivorAnimatorProvider> fields =
        Engine::FieldList<SurvivorAnimatorProvider>("SurvivorAnimatorProvider").Base(AnimatorProvider::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Combat
