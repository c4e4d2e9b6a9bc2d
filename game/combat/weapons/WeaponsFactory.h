#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/core/pools/KeyedTemplatePoolsStorageBehaviour.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {
class GameplayPoolsService;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class IWeaponAgent;
class WeaponFlow;

/// The level's weapon templates by weapon id, one pool per id.
class WeaponsPool final : public Pools::KeyedTemplatePoolsStorageBehaviour<World::WorldObjectId> {};

/// Makes and returns weapon objects from the level's WeaponsPool: a made weapon is added to the
/// registry, carried by its owner and run; a returned one is removed, dropped and pushed back.
class WeaponsFactory {
public:
    using Inject = Engine::Inject<World::WorldObjectsService, World::GameplayPoolsService>;
    WeaponsFactory(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<World::GameplayPoolsService> pools);

    /// `fixedUpgradeLevel` -1: the weapon follows its upgrade.
    WeaponFlow* Create(const World::WorldObjectId& id, IWeaponAgent* agent, int fixedUpgradeLevel);
    void Destroy(WeaponFlow& weapon);

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<World::GameplayPoolsService> _pools;
};

} // namespace Tarnvale::Gameplay::Combat
