/*
 * Answers the shop's weapon lookups from live world objects, and gives null rather than an error
 * when the world, player, agent or upgrade object is absent.
 */
#include "game/shop/service/WorldShopWeapon.h"

#include "engine/scene/GameObject.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Shop {

std::shared_ptr<World::WorldObjectId> WorldShopWeapon::GetWeaponByType(const World::WorldObjectId& weaponType) {
    // A failed search stores nothing, so each later call looks again until a player with an agent
    // exists.
    if (!_weaponAgent && _world)
        if (auto* player = _world->FindFirstOrDefault<World::IPlayerFlow>())
            if (auto* flow = dynamic_cast<World::WorldObjectFlow*>(player))
                _weaponAgent = flow->GetGameObject()->GetComponent<Gameplay::Combat::WeaponAgent>();
    return _weaponAgent ? _weaponAgent->GetWeaponByTypeFirstOrDefault(weaponType) : nullptr;
}

// The result points into the upgrade object, so don't keep it longer than that.
const Engine::IReadOnlyReactiveProperty<int>* WorldShopWeapon::GetStoredLevel(const World::WorldObjectId& weaponId) {
    auto* upgrade = _world ? _world->GetObject<Gameplay::Combat::UpgradeFlow>(weaponId) : nullptr;
    return upgrade ? &upgrade->StoredLevelProperty() : nullptr;
}

} // namespace Tarnvale::Shop
