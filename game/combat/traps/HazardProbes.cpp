/*
 * Registers three named probes that scripts can query for the state of a running level. Each finds
 * the world objects through the level's container, walks them and answers with a JSON value, or
 * with no value when there is no level or no object service. They look everything up afresh on
 * each query and keep nothing between queries.
 */
#include "game/combat/traps/HazardProbes.h"

#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "game/combat/health/Health.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/combat/knockback/Knockback.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetAcidView.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void HazardProbes::Register() {
    Utils::ScriptProbes::Register("PlayerHealth", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        if (!world)
            return std::nullopt;
        // The first initialised player that has a PlayerHealth gives the answer; others are passed
        // over.
        for (Player::PlayerFlow* player : world->GetObjects<Player::PlayerFlow>()) {
            PlayerHealth* health = nullptr;
            if (player->IsInited() && player->TryGet(health))
                return health->HealthProp().Value();
        }
        // No value means that no such player was found, which a script can tell from a health of
        // 0.
        return std::nullopt;
    });
    Utils::ScriptProbes::Register("PlayerPushed", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        if (!world)
            return std::nullopt;
        for (Player::PlayerFlow* player : world->GetObjects<Player::PlayerFlow>()) {
            Knockback* knockback = nullptr;
            if (player->IsInited() && player->TryGet(knockback))
                return knockback->IsKnockback();
        }
        return std::nullopt;
    });
    Utils::ScriptProbes::Register("AcidBlobsLeft", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        if (!world)
            return std::nullopt;
        int left = 0;
        for (World::WorldObjectFlow* flow : world->GetObjects()) {
            WeaponAttackTarget* target = nullptr;
            // Acid blobs are recognised by the type of their view, and a null view fails the cast.
            // Broken ones stay in the world list, so health decides: blobs with 10, 0 and 5 count
            // as 2.
            if (flow->IsInited() && flow->TryGet(target) && dynamic_cast<WeaponAttackTargetAcidView*>(target->View()) &&
                target->GetHealth() && target->GetHealth()->HealthProp().Value() > 0)
                ++left;
        }
        return left;
    });
}

} // namespace Tarnvale::Gameplay::Combat
