#pragma once

#include "game/interaction/animation/CreatureAnimations.h"

namespace Tarnvale::Gameplay::Combat {

/// The creature animations placed on enemy templates.
class EnemyAnimations final : public Interaction::CreatureAnimations {
public:
    EnemyAnimations() = default;
    EnemyAnimations(const EnemyAnimations& other) = default;
};

} // namespace Tarnvale::Gameplay::Combat
