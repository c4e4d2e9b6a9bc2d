/*
 * Hashes the survivor's animator state names and gives the unlock change an awaitable form that
 * finishes without suspending.
 */
#include "game/combat/survivors/SurvivorAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Combat {

// Hashed once, during static initialisation, so other static initialisers must not rely on them.
// The spelling has to match the animator's own names.
const int SurvivorAnimations::Idle = Engine::Animator::StringToHash("Idle");
const int SurvivorAnimations::Walk = Engine::Animator::StringToHash("Walk");
const int SurvivorAnimations::Unlock = Engine::Animator::StringToHash("Unlock");

Engine::Task<> SurvivorAnimations::PlayUnlockAsync(Engine::CancellationToken ct) {
    (void)ct;
    ChangeState(Unlock, false);
    co_return;
}

const Engine::FieldList<SurvivorAnimations>& SurvivorAnimations::Fields() {
    static const Engine::FieldList<SurvivorAnimations> fields =
        Engine::FieldList<SurvivorAnimations>("SurvivorAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Combat
