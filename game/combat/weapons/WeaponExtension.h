#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::World {
class WorldObjectId;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class WeaponAgent;
class WeaponAttackTarget;
class WeaponsData;

/// Queries about the player's weapons over the level's registry. None keeps state; main thread.
class WeaponExtension {
public:
    /// The weapon agent of the first added player; null without a player.
    static WeaponAgent* GetPlayerWeaponAgent(const World::WorldObjectsService& world);
    /// The player's first owned weapon of the type; null without a player or such a weapon.
    static std::shared_ptr<World::WorldObjectId> GetPlayerWeaponId(const World::WorldObjectsService& world,
                                                                   const World::WorldObjectId& weaponTypeId);
    /// The shown level of the player's weapon of the type; 0 without one.
    static int GetPlayerWeaponLevel(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId);
    /// Tests once per frame until the player has a weapon of the type, then its level.
    static Engine::Task<int> GetPlayerWeaponLevelAsync(const World::WorldObjectsService& world,
                                                       const World::WorldObjectId& weaponTypeId, Engine::CancellationToken ct);
    /// Fills `targets` (cleared first, its capacity reused) with the live targets that the player's
    /// weapon of the type can damage, in registry order; false, and empty, when the player has no
    /// such weapon. The level is read once; the targets' accepted weapon types play no part.
    static bool GetWeaponAttackTargets(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId,
                                       std::vector<WeaponAttackTarget*>& targets);
    /// For each catalogue weapon the player owns, every live target it can damage that rewards
    /// `rewardName`; a target appears once per such weapon.
    static std::vector<WeaponAttackTarget*> GetWeaponAttackTargetsByRewards(const World::WorldObjectsService& world,
                                                                            const std::string& rewardName,
                                                                            const WeaponsData& weaponsData);
    /// The first catalogue weapon type the player owns that the object's attack target accepts; null for none.
    static std::shared_ptr<World::WorldObjectId> GetWeaponTypeIdByWorldObjectId(const World::WorldObjectsService& world,
                                                                                const World::WorldObjectId& worldObjectId,
                                                                                const WeaponsData& weaponsData);
};

} // namespace Tarnvale::Gameplay::Combat
