#pragma once

#include <memory>
#include <string>

#include "game/combat/creatures/EnemySkinId.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Combat {

/// What a spawner hands an enemy before the enemy is added to the registry.
struct EnemyArgs {
    /// The id of the spawner's world object.
    std::shared_ptr<World::WorldObjectId> SpawnerId;
    /// The skin the enemy's view shows.
    std::shared_ptr<EnemySkinId> SkinId;
    /// Where the enemy came from, and where it returns to.
    Engine::Transform* SpawnPoint = nullptr;
    /// The config id of this enemy kind.
    std::string ConfigId;
};

} // namespace Tarnvale::Gameplay::Combat
