#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/shop/service/IShopWeapon.h"

namespace Tarnvale::World {
class WorldObjectsService;
}
namespace Tarnvale::Gameplay::Combat {
class WeaponAgent;
}

namespace Tarnvale::Shop {

/// The shop's weapon in the level's world: the first player's weapon agent, found on first need
/// and kept, and the weapon's upgrade object. Level object scope.
class WorldShopWeapon final : public IShopWeapon {
public:
    using Inject = Engine::Inject<World::WorldObjectsService>;
    explicit WorldShopWeapon(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {}

    std::shared_ptr<World::WorldObjectId> GetWeaponByType(const World::WorldObjectId& weaponType) override;
    const Engine::IReadOnlyReactiveProperty<int>* GetStoredLevel(const World::WorldObjectId& weaponId) override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    Gameplay::Combat::WeaponAgent* _weaponAgent = nullptr;
};

} // namespace Tarnvale::Shop
