#pragma once

#include "game/interaction/animation/CreatureAnimatorProvider.h"

namespace Tarnvale::Gameplay::Combat {

/// The creature provider placed on enemy skins.
class EnemyAnimatorProvider final : public Interaction::CreatureAnimatorProvider {
public:
    EnemyAnimatorProvider() = default;
    EnemyAnimatorProvider(const EnemyAnimatorProvider& other) = default;
};

} // namespace Tarnvale::Gameplay::Combat
