#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Transform.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Interaction {

class WorldObjectsSpawnerFlow;

/// The spawn loop of a spawner (a component of a WorldObjectsSpawnerFlow). From the owner's run
/// until its Stop or Clear, every frame: if CanSpawn(game time) and CalcNextObjectId() gives an
/// id, one object's life starts without being awaited, so several spawned objects live at once.
///
/// One object's life: GetSpawnPoint, CreateObject (null: nothing more happens), parent under the
/// flow's ObjectsRoot keeping world placement, move to the point, activate, add to the registry,
/// list in Objects, OnSpawn; await its RunAsync, then OnRunObjectAsync; then Clear it, unlist it,
/// remove it from the registry, DestroyObject, OnDespawn. A run (or OnRunObjectAsync) that fails,
/// or ends cancelled, skips the clean-up: the object stays listed and registered and its failure
/// goes to the unobserved-failure handler. Stopping the spawner stops only the loop; live
/// objects go on until their own runs end.
///
/// Derived spawners (the player's, the enemies', the expeditions') decide when, what, where and
/// how objects are made and disposed of. Main thread only.
class WorldObjectsSpawnerBase : public World::WorldObjectComponentBase {
    // The hooks are declared in their slot order; the access changes on the way.
protected:
    /// The transforms on this component's object and its active descendants, depth first, without
    /// the object's own; stored in SpawnPoints and recomputed on every call.
    virtual const std::vector<Engine::Transform*>& GetSpawnPoints();
    /// Called after an object's run has ended and before it is disposed of; completes at once.
    virtual Engine::Task<> OnRunObjectAsync(World::WorldObjectFlow& flow);

public:
    /// A uniformly drawn entry of GetSpawnPoints(), from the game's seeded random source. Throws
    /// InvalidOperationException naming the spawner when there is no spawn point.
    virtual Engine::Transform* GetSpawnPoint();

protected:
    /// Whether to spawn at game time `time`; always true in the base.
    virtual bool CanSpawn(float time);
    /// The id to spawn next: the first of the flow's ObjectIds, or null when it is empty.
    virtual std::shared_ptr<World::WorldObjectId> CalcNextObjectId();
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
    /// Makes or pops an inactive object for `id` (the base always passes activateOnPop false and
    /// activates it after placing it); null when none can be made.
    virtual World::WorldObjectFlow* CreateObject(const std::shared_ptr<World::WorldObjectId>& id,
                                                 Engine::Transform* spawnPoint, bool activateOnPop) = 0;
    /// Disposes of an object whose life has ended (back into its pool, as a rule).
    virtual void DestroyObject(World::WorldObjectFlow& flow) = 0;

public:
    /// One spawn attempt at `time`: false when CanSpawn refuses or there is no id to spawn.
    bool TrySpawn(float time);
    /// The owning flow, kept after Clear so that lives still running can unlist; null before the first Init.
    WorldObjectsSpawnerFlow* SpawnerFlow() const { return _spawnerFlow; }
    /// True while the spawn loop runs.
    bool IsSpawning() const { return _run != nullptr; }

protected:
    WorldObjectsSpawnerBase() = default;
    /// A copy has no loop and no registry: its own Init sets them.
    WorldObjectsSpawnerBase(const WorldObjectsSpawnerBase& other) : WorldObjectComponentBase(other) {}

    void OnInit() override;
    void OnRun() override;
    void OnStop() override;
    void OnDestroy() override;

    /// The game's scaled time since start, in seconds: the clock CanSpawn is given.
    float GetTime() const;

    /// The last result of GetSpawnPoints.
    std::vector<Engine::Transform*> SpawnPoints;

private:
    Engine::Task<> SpawnLoopAsync(Engine::CancellationToken ct);
    Engine::Task<> RunObjectAsync(std::shared_ptr<World::WorldObjectId> id);

    WorldObjectsSpawnerFlow* _spawnerFlow = nullptr;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
};

} // namespace Tarnvale::Gameplay::Interaction
