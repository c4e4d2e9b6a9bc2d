/*
 * Answers questions about the player's weapons by following a chain: player, weapon agent, weapon
 * id, upgrade object, level. A missing link yields null or 0, and the target queries treat a level
 * below 1 as a weapon the player lacks. Nothing is cached, so each call walks the chain again and
 * sees the registry as it is at that moment.
 */
#include "game/combat/weapons/WeaponExtension.h"

#include "engine/async/Awaiters.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {

/// The object's attack target when it is alive and the level can damage it.
WeaponAttackTarget* DamageableTarget(World::WorldObjectFlow* flow, int level) {
    WeaponAttackTarget* target = nullptr;
    if (!flow->TryGet(target) || !target)
        return nullptr;
    return target->IsObjectAlive() && target->CanDamage(level) ? target : nullptr;
}

} // namespace

WeaponAgent* WeaponExtension::GetPlayerWeaponAgent(const World::WorldObjectsService& world) {
    auto* player = world.FindFirstOrDefault<Player::PlayerFlow>();
    WeaponAgent* agent = nullptr;
    if (!player || !player->TryGet(agent))
        return nullptr;
    return agent;
}

std::shared_ptr<World::WorldObjectId> WeaponExtension::GetPlayerWeaponId(const World::WorldObjectsService& world,
                                                                         const World::WorldObjectId& weaponTypeId) {
    WeaponAgent* agent = GetPlayerWeaponAgent(world);
    return agent ? agent->GetWeaponByTypeFirstOrDefault(weaponTypeId) : nullptr;
}

// The upgrade is looked up by the owned weapon's own id, not by the type id passed in. A weapon
// whose upgrade object is absent therefore also reports 0, just like a weapon the player does not
// have.
int WeaponExtension::GetPlayerWeaponLevel(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId) {
    const auto weapon = GetPlayerWeaponId(world, weaponTypeId);
    if (!weapon)
        return 0;
    const auto* upgrade = world.GetObject<UpgradeFlow>(*weapon);
    return upgrade ? upgrade->GetLevel() : 0;
}

// Both references are used again after each suspension, so the caller must keep the registry and
// the type id alive until the task ends. A level already above 0 returns without waiting;
// otherwise the wait has no limit of its own and relies on the token to be stopped.
Engine::Task<int> WeaponExtension::GetPlayerWeaponLevelAsync(const World::WorldObjectsService& world,
                                                             const World::WorldObjectId& weaponTypeId,
                                                             Engine::CancellationToken ct) {
    while (true) {
        const int level = GetPlayerWeaponLevel(world, weaponTypeId);
        if (level > 0)
            co_return level;
        co_await Engine::Yield(ct);
    }
}

bool WeaponExtension::GetWeaponAttackTargets(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId,
                                             std::vector<WeaponAttackTarget*>& targets) {
    targets.clear();
    const int level = GetPlayerWeaponLevel(world, weaponTypeId);
    // A true result may still come with an empty list: the weapon is owned but nothing in the
    // level can be damaged by it. False is kept for the missing weapon.
    if (level < 1)
        return false;
    for (World::WorldObjectFlow* flow : world.GetObjects())
        if (WeaponAttackTarget* target = DamageableTarget(flow, level))
            targets.push_back(target);
    return true;
}

// Walks the whole registry once per owned catalogue weapon. With weapons at levels 2, 0 and 3 it
// makes two walks, and a rewarding target that both levels can damage is listed twice, so callers
// that need distinct targets must remove repeats.
std::vector<WeaponAttackTarget*> WeaponExtension::GetWeaponAttackTargetsByRewards(const World::WorldObjectsService& world,
                                                                                  const std::string& rewardName,
                                                                                  const WeaponsData& weaponsData) {
    std::vector<WeaponAttackTarget*> targets;
    for (const WeaponData& data : weaponsData.GetDataList()) {
        if (!data.TypeId())
            continue;
        const int level = GetPlayerWeaponLevel(world, *data.TypeId());
        if (level < 1)
            continue;
        for (World::WorldObjectFlow* flow : world.GetObjects())
            if (WeaponAttackTarget* target = DamageableTarget(flow, level); target && target->GetReward(rewardName) > 0)
                targets.push_back(target);
    }
    return targets;
}

// Catalogue order decides between several matches, not the order of the target's own list. An
// unknown object, or one without a target or accepted types, ends in null.
std::shared_ptr<World::WorldObjectId> WeaponExtension::GetWeaponTypeIdByWorldObjectId(const World::WorldObjectsService& world,
                                                                                      const World::WorldObjectId& worldObjectId,
                                                                                      const WeaponsData& weaponsData) {
    for (const WeaponData& data : weaponsData.GetDataList()) {
        if (!data.TypeId() || GetPlayerWeaponLevel(world, *data.TypeId()) < 1)
            continue;
        World::WorldObjectFlow* flow = world.GetObject(worldObjectId);
        WeaponAttackTarget* target = nullptr;
        if (!flow || !flow->TryGet(target) || !target || !target->WeaponTypeIds())
            continue;
        for (const auto& type : *target->WeaponTypeIds())
            if (type && type->GetGuid() == data.TypeId()->GetGuid())
                return type;
    }
    return nullptr;
}

} // namespace Tarnvale::Gameplay::Combat
