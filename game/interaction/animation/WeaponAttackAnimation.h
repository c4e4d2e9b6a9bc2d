#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Interaction {

/// The attack animation of one weapon for its owner's animator: the owner's clip that the
/// weapon's clips replace, and those clips, played in turn on successive attacks.
struct WeaponAttackAnimation {
    std::shared_ptr<World::WorldObjectId> WeaponId;
    std::shared_ptr<const Engine::AnimationClip> Animation;
    std::vector<std::shared_ptr<const Engine::AnimationClip>> AnimationOverrides;
};

} // namespace Tarnvale::Gameplay::Interaction
