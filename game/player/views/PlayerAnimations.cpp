/*
 * Shows the player's hits as animator bools that stay set until the same method is called with
 * false. Full-body and upper-body hits use separate bools, so each must be cleared with the flag
 * it was set with.
 */
#include "game/player/views/PlayerAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Player {

const int PlayerAnimations::WeaponHitUpper = Engine::Animator::StringToHash("WeaponHitUpper");

const Engine::FieldList<PlayerAnimations>& PlayerAnimations::Fields() {
    static const Engine::FieldList<PlayerAnimations> fields =
        Engine::FieldList<PlayerAnimations>("PlayerAnimations").Base(CreatureAnimations::Fields());
    return fields;
}

void PlayerAnimations::SetHitAnimation(bool active, bool isFullBodyAnim) {
    auto* provider = GetAnimatorProvider<Interaction::AnimatorProvider>();
    Engine::Animator* animator = provider ? provider->Animator() : nullptr;
    if (!animator)
        return;
    animator->SetBool(isFullBodyAnim ? WeaponHitFullBody : WeaponHitUpper, active);
    // A zero time step applies the new bool without moving the running animations forward.
    animator->Update(0.0f);
}

} // namespace Tarnvale::Gameplay::Player
