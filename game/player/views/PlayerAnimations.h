#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/interaction/animation/CreatureAnimatorProvider.h"

namespace Tarnvale::Gameplay::Player {

/// The player's creature animations: an upper-body hit is the bool "WeaponHitUpper", held until the
/// hit is cleared, where a creature fires the "WeaponHit" trigger.
class PlayerAnimations final : public Interaction::CreatureAnimations {
public:
    static const int WeaponHitUpper;

    PlayerAnimations() = default;
    PlayerAnimations(const PlayerAnimations& other) = default;

    static const Engine::FieldList<PlayerAnimations>& Fields();

protected:
    /// Sets "WeaponHitFullBody" (full-body hits) or "WeaponHitUpper" to `active`, then evaluates
    /// the animator at once so the change shows in the same frame.
    void SetHitAnimation(bool active, bool isFullBodyAnim) override;
};

/// The animator provider of the player's body.
class PlayerAnimatorProvider final : public Interaction::CreatureAnimatorProvider {
public:
    PlayerAnimatorProvider() = default;
    PlayerAnimatorProvider(const PlayerAnimatorProvider& other) = default;
};

} // namespace Tarnvale::Gameplay::Player
