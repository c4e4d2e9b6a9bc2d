#include "game/combat/enemies/EnemyProbes.h"

#include <limits>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/health/Die.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void EnemyProbes::Register() {
    Utils::ScriptProbes::Register("NearestEnemy", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        auto* player = world ? world->FindFirstOrDefault<Player::PlayerFlow>() : nullptr;
        if (!player)
            return std::nullopt;
        const glm::vec3 from = player->GetTransform()->Position();
        const EnemyFlow* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (EnemyFlow* enemy : world->GetObjects<EnemyFlow>()) {
            // Waves held back behind doors and lifts are switched off until they come out.
            if (!enemy->GetGameObject()->ActiveInHierarchy())
                continue;
            const Die* die = enemy->Get<Die>();
            if (die && die->IsDying())
                continue;
            const float distance = glm::distance(enemy->GetTransform()->Position(), from);
            if (distance < best) {
                best = distance;
                nearest = enemy;
            }
        }
        if (!nearest)
            return std::nullopt;
        const glm::vec3 at = nearest->GetTransform()->Position();
        return nlohmann::json::array({at.x, at.y, at.z});
    });
}

} // namespace Tarnvale::Gameplay::Combat
