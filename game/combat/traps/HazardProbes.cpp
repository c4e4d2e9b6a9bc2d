#include "game/combat/traps/HazardProbes.h"

#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "game/combat/health/PlayerHealth.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void HazardProbes::Register() {
    Utils::ScriptProbes::Register("PlayerHealth", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        if (!world)
            return std::nullopt;
        for (Player::PlayerFlow* player : world->GetObjects<Player::PlayerFlow>()) {
            PlayerHealth* health = nullptr;
            if (player->IsInited() && player->TryGet(health))
                return health->HealthProp().Value();
        }
        return std::nullopt;
    });
}

} // namespace Tarnvale::Gameplay::Combat
