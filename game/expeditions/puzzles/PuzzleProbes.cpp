/*
 * Registers named probes that let scripts read the state of a boss arena fight. Each call receives
 * the level and searches it afresh through FirstArena, so no pointer to an arena, boss or trap is
 * held between calls. Where the arena or the thing asked for is absent, the answer is nullopt
 * instead of a made-up value.
 */
#include "game/expeditions/puzzles/PuzzleProbes.h"

#include "engine/di/DiContainer.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/combat/traps/TrapObjectFlow.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/expeditions/puzzles/PuzzleBossArenaWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

namespace {
// Walks the puzzles in the order the world service returns them, and each puzzle's works in their
// own order, stopping at the first arena. With several arenas in a level the others are never
// reported. A null level or a missing service gives null.
PuzzleBossArenaWork* FirstArena(Engine::DiContainer* level) {
    auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
    if (!world)
        return nullptr;
    for (auto* puzzle : world->GetObjects<PuzzleFlow>())
        for (auto* work : puzzle->Works())
            if (auto* arena = dynamic_cast<PuzzleBossArenaWork*>(work))
                return arena;
    return nullptr;
}
} // namespace

void RegisterPuzzleProbes() {
    Utils::ScriptProbes::Register("ArenaBossHealth", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* arena = FirstArena(level);
        Combat::EnemySpawnerFlow* spawner = arena ? arena->BossSpawner() : nullptr;
        // The spawner's first live object is taken as the boss, so an empty list means there is no
        // boss to report.
        if (!spawner || spawner->Objects().empty())
            return std::nullopt;
        auto* health = spawner->Objects().front()->Get<Combat::Health>();
        if (!health)
            return std::nullopt;
        return health->HealthProp().Value();
    });
    Utils::ScriptProbes::Register("ArenaBoss", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* arena = FirstArena(level);
        Combat::EnemySpawnerFlow* spawner = arena ? arena->BossSpawner() : nullptr;
        if (!spawner || spawner->Objects().empty())
            return std::nullopt;
        const glm::vec3 at = spawner->Objects().front()->GetTransform()->Position();
        return nlohmann::json::array({at.x, at.y, at.z});
    });
    Utils::ScriptProbes::Register("ArenaTraps", [](Engine::DiContainer* level) -> std::optional<nlohmann::json> {
        auto* arena = FirstArena(level);
        // The first trap speaks for the whole set; nullopt means there is no trap to ask, which
        // differs from false for a trap that is off.
        if (!arena || arena->Traps().empty() || !arena->Traps().front())
            return std::nullopt;
        return arena->Traps().front()->IsActive();
    });
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
