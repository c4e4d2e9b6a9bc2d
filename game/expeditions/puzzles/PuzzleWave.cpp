/*
 * Helpers for the enemies of one spawner: whether some are alive or none will come, where they
 * should stand, and how to start a spawner that is not running. They keep no state and read the
 * spawner's live list at each call.
 */
#include "game/expeditions/puzzles/PuzzleWave.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

bool PuzzleWave::HasLive(const Combat::EnemySpawnerFlow& spawner) { return !spawner.Objects().empty(); }

// Both tests are needed: an empty list alone may be a gap between spawns, and a reached limit
// alone may leave enemies alive.
bool PuzzleWave::Exhausted(const Combat::EnemySpawnerFlow& spawner) { return spawner.Objects().empty() && spawner.IsMaxDiedEnemies(); }

void PuzzleWave::SendToPoints(Combat::EnemySpawnerFlow& spawner, const std::vector<Engine::Transform*>& points, const std::string& workName) {
    const auto& live = spawner.Objects();
    const size_t count = live.size();
    if (count > points.size())
        Engine::Log::Warning("[Puzzles] Work '{}' has {} posts for {} live enemies of '{}': the rest keep their spawn points", workName,
                             points.size(), count, spawner.ObjectName());
    // With 5 live enemies and 3 points, enemies 0 to 2 are sent and 3 and 4 stay as they are;
    // spare points go unused.
    for (size_t i = 0; i < count && i < points.size(); ++i) {
        Engine::Transform* point = points[i];
        auto* work = live[i] ? live[i]->Get<Combat::EnemyWork>() : nullptr;
        // Pairing is by index, so a null point or an enemy without EnemyWork drops that pair and
        // does not shift the others.
        if (!point || !work)
            continue;
        // The walk is not awaited: the spawn point changes at once, while the enemy may still be
        // on its way.
        work->MoveToTargetAsync(point->Position(), point->Forward(), nullptr, 0.0f, {}).Forget();
        work->SetSpawnPoint(point);
    }
}

void PuzzleWave::BringIn(World::WorldObjectsService* world, Combat::EnemySpawnerFlow& spawner) {
    if (!world || spawner.IsRunning())
        return;
    spawner.GetGameObject()->SetActive(true);
    world->AddObject(spawner);
    // IsRunning is asked again because the spawner may already be running after AddObject, and it
    // must not be run twice.
    if (!spawner.IsRunning())
        world->RunObject(spawner);
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
