#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"

namespace Tarnvale::Persistence {
class LevelPersistenceService;
class PlayerSpawnerPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class PlayersPool;
}

namespace Tarnvale::Gameplay::Player {

class PlayerSpawnerFlow;
class PlayerSpawnerInteractable;

/// Spawns the player from the level's players pool at the current checkpoint, and again
/// `Interval` seconds after its run ends (a death clears it). The checkpoints are the
/// PlayerSpawnerInteractables on active objects below the spawner; the index of the current one
/// is saved in the level storage under the spawner flow's id, so the player comes back there after
/// a death and after a reload. A saved index outside the checkpoints (a save from a level with
/// more of them) starts the player at the first one, with a warning, and stays stored until a
/// checkpoint is taken. Main thread only.
class PlayerSpawner : public Interaction::WorldObjectsSpawnerBase {
public:
    PlayerSpawner() = default;
    PlayerSpawner(const PlayerSpawner& other) : WorldObjectsSpawnerBase(other) {}

    /// The checkpoint's spawn point `spawnPoint` becomes the current one and its index is saved;
    /// a point that is not a current checkpoint's changes nothing. With several matches the last wins.
    void SetSpawnPoint(Engine::Transform* spawnPoint);
    /// The current checkpoint's spawn point while it exists, else the first checkpoint's.
    Engine::Transform* GetSpawnPoint() override;
    /// The saved checkpoint index; -1 before Init.
    int SavedIndex() const;

protected:
    void OnInit() override;
    const std::vector<Engine::Transform*>& GetSpawnPoints() override;
    bool CanSpawn(float time) override;
    World::WorldObjectFlow* CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform* spawnPoint,
                                         bool activateOnPop) override;
    void OnSpawn() override;
    void OnDespawn() override;
    void DestroyObject(World::WorldObjectFlow& flow) override;

private:
    float CalcNextSpawnTime() const;

    PlayerSpawnerFlow* _flow = nullptr;
    World::PlayersPool* _pool = nullptr;
    Engine::Handle<Engine::Transform> _currentSpawnPoint;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Persistence::PlayerSpawnerPersistentComponent> _spawnIndexPersistence;
    std::vector<PlayerSpawnerInteractable*> _checkpoints;
};

} // namespace Tarnvale::Gameplay::Player
