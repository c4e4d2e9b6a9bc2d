/*
 * Hands out pooled weapons and takes them back. Both directions choose the pool by weapon id,
 * Create by the id it is given and Destroy by the flow's own, so the two must agree for a weapon
 * to return to the pool it came from.
 */
#include "game/combat/weapons/WeaponsFactory.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/core/pools/SceneObjectPoolExtension.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

WeaponsFactory::WeaponsFactory(std::shared_ptr<World::WorldObjectsService> world,
                               std::shared_ptr<World::GameplayPoolsService> pools)
    : _world(std::move(world)), _pools(std::move(pools)) {
    // Tests the members, since the parameters have already been moved from.
    if (!_world || !_pools)
        throw Engine::ArgumentNullException("WeaponsFactory needs the world objects and the level's pools");
}

WeaponFlow* WeaponsFactory::Create(const World::WorldObjectId& id, IWeaponAgent* agent, int fixedUpgradeLevel) {
    auto& pool = _pools->Get<WeaponsPool>().Get(id);
    auto* flow = Pools::SceneObjectPoolExtension::PopWithComponent<WeaponFlow>(pool, true);
    _world->AddObject(*flow);
    // Set before RunObject, so the owner is in place when the weapon starts to run.
    flow->SetAgent(agent);
    _world->RunObject(*flow);
    // Level 0 is a real fixed level; any negative value leaves the weapon on its upgrade.
    if (fixedUpgradeLevel >= 0)
        flow->SetFixedUpgradeLevel(fixedUpgradeLevel);
    return flow;
}

void WeaponsFactory::Destroy(WeaponFlow& weapon) {
    _world->RemoveObject(weapon);
    // Cleared before the push, so a weapon waiting in the pool keeps no pointer to its last owner.
    weapon.SetAgent(nullptr);
    _pools->Get<WeaponsPool>().Get(*weapon.Id()).Push(weapon.GetGameObject());
}

} // namespace Tarnvale::Gameplay::Combat
