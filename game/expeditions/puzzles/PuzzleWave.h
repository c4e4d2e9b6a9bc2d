#pragma once

#include <string>
#include <vector>

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// A puzzle's enemy wave: the live enemies of one spawner.
class PuzzleWave {
public:
    /// No live enemy and none to come: the lifetime limit is reached (a replay after an earlier visit).
    static bool Exhausted(const Combat::EnemySpawnerFlow& spawner);
    /// Live enemy i walks to point i, turning to its forward at the end, and takes it as its spawn
    /// point; the enemies past the last point keep their own (logged, naming the work).
    static void SendToPoints(Combat::EnemySpawnerFlow& spawner, const std::vector<Engine::Transform*>& points, const std::string& workName);
    /// A spawner authored off (out of the content selection's reach) switched on, added and run.
    static void BringIn(World::WorldObjectsService* world, Combat::EnemySpawnerFlow& spawner);
    static bool HasLive(const Combat::EnemySpawnerFlow& spawner);
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
