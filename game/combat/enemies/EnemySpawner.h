#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Combat {

class CreaturesPool;
class EnemySkinIdConfigProvider;
class EnemySpawnerFlow;

/// Keeps a place populated with enemies: a random first delay, then a random interval between
/// spawns; at most the alive maximum at once (a full spawner waits one fresh interval after a
/// death); never more than the lifetime limit counted by saved deaths. Each enemy is a random one
/// of its skins, popped from the creatures pool under its creature id. Main thread.
class EnemySpawner : public Interaction::WorldObjectsSpawnerBase {
public:
    EnemySpawner() = default;
    EnemySpawner(const EnemySpawner& other) : WorldObjectsSpawnerBase(other), _skinConfigs(other._skinConfigs) {}

    /// One value after each of its enemies died and was put away.
    Engine::Observable<Engine::Unit> OnEnemyDespawnAsObservable() const { return _enemyDespawnSubject.AsObservable(); }
    /// Overrides the alive maximum; ClearMaxCount goes back to the config's.
    void SetMaxCount(int maxCount) { _maxCount = maxCount; }
    void ClearMaxCount() { _maxCount = -1; }
    int CalcMaxCount() const;

    void SetSkinConfigs(EnemySkinIdConfigProvider* skins) { _skinConfigs = skins; }
    EnemySpawnerFlow* Flow() const { return _flow; }

    static const Engine::FieldList<EnemySpawner>& Fields();

protected:
    /// Throws InvalidOperationException when the owner is no EnemySpawnerFlow.
    void OnInit() override;
    void OnRun() override;
    Engine::Transform* GetSpawnPoint() override;
    bool CanSpawn(float time) override;
    std::shared_ptr<World::WorldObjectId> CalcNextObjectId() override;
    void OnSpawn() override;
    void OnDespawn() override;
    World::WorldObjectFlow* CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform* spawnPoint,
                                         bool activateOnPop) override;
    /// Throws InvalidOperationException for an object whose id is no creature id.
    void DestroyObject(World::WorldObjectFlow& flow) override;

    float CalcNextSpawnTime(bool isFirstTime) const;

private:
    EnemySkinIdConfigProvider* _skinConfigs = nullptr;
    EnemySpawnerFlow* _flow = nullptr;
    CreaturesPool* _pool = nullptr;
    Engine::Subject<Engine::Unit> _enemyDespawnSubject;
    int _maxCount = -1;
};

/// An enemy spawner that reveals a world object at the first death of one of its enemies; at a
/// level start the object shows only once the lifetime limit has been reached.
class EnemySpawnerWithUnlock : public EnemySpawner {
public:
    EnemySpawnerWithUnlock() = default;
    EnemySpawnerWithUnlock(const EnemySpawnerWithUnlock& other)
        : EnemySpawner(other), _unlockWorldObject(other._unlockWorldObject) {}

    bool IsUnlocked() const { return _isUnlocked; }
    void SetUnlockWorldObject(World::WorldObjectFlow* object) { _unlockWorldObject = object; }

    static const Engine::FieldList<EnemySpawnerWithUnlock>& Fields();

protected:
    void OnInit() override;
    void OnDespawn() override;

private:
    World::WorldObjectFlow* _unlockWorldObject = nullptr;
    std::shared_ptr<World::WorldObjectsService> _world;
    bool _isUnlocked = false;
};

} // namespace Tarnvale::Gameplay::Combat
