/*
 * Finds the level of the player's first weapon of a type by going from the world's objects to the
 * player, his weapon agent, the weapon and its upgrade flow. A missing link gives 0, which the
 * waiting variant takes as "not yet" and asks again on the next frame.
 */
#include "game/buildings/ui/trade/TradePlayerWeaponLevel.h"

#include "engine/async/Awaiters.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

int TradePlayerWeaponLevel(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId) {
    Player::PlayerFlow* player = nullptr;
    for (World::WorldObjectFlow* flow : world.GetObjects())
        if ((player = dynamic_cast<Player::PlayerFlow*>(flow)) != nullptr)
            break;
    if (!player)
        return 0;
    Combat::WeaponAgent* agent = nullptr;
    if (!player->TryGet(agent) || !agent)
        return 0;
    const auto weapon = agent->GetWeaponByTypeFirstOrDefault(weaponTypeId);
    if (!weapon)
        return 0;
    const auto* upgrade = world.GetObject<Combat::UpgradeFlow>(*weapon);
    return upgrade ? upgrade->GetLevel() : 0;
}

Engine::Task<int> TradePlayerWeaponLevelAsync(const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId,
                                              Engine::CancellationToken ct) {
    while (true) {
        // Yielding before the test means even a level that is already known is read only after one
        // yield, and the token is passed on every round.
        co_await Engine::Yield(ct);
        const int level = TradePlayerWeaponLevel(world, weaponTypeId);
        if (level > 0)
            co_return level;
    }
}

} // namespace Tarnvale::Gameplay::Buildings
