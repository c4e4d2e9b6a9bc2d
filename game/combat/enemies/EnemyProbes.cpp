#include "game/combat/enemies/EnemyProbes.h"

#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Die.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace {

/// The living enemy out in the level nearest to the player; with `foesOnly`, only one already
/// after him. None while there is no player or no such enemy.
std::optional<nlohmann::json> NearestEnemy(Engine::DiContainer* level, bool foesOnly) {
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
        if (foesOnly && !EnemyProbes::IsAfter(*enemy, *player))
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
}

} // namespace

bool EnemyProbes::IsAfter(const EnemyFlow& enemy, const Player::PlayerFlow& player) {
    for (EnemyWorkBase* work : enemy.Works())
        if (const auto* hunt = dynamic_cast<const EnemyWork*>(work); hunt && hunt->PlayerTarget() == &player)
            return true;
    return false;
}

void EnemyProbes::Register() {
    Utils::ScriptProbes::Register("NearestEnemy", [](Engine::DiContainer* level) { return NearestEnemy(level, false); });
    // A fight's own creatures, not the ones idling out of reach beyond a fence.
    Utils::ScriptProbes::Register("NearestFoe", [](Engine::DiContainer* level) { return NearestEnemy(level, true); });
}

} // namespace Tarnvale::Gameplay::Combat
