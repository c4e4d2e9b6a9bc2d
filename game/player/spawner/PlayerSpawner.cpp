/*
 * Keeps one player in the level: takes it from the players pool, places it at the current
 * checkpoint and schedules its return. The spawn clock lives on the flow: CanSpawn reads it,
 * OnSpawn parks it and OnDespawn starts it again. The checkpoint is kept both as a handle, used
 * for placing, and as a saved index, which OnInit turns back into a handle. That index is a
 * position in the list GetSpawnPoints builds, so the order of the checkpoints carries meaning.
 */
#include "game/player/spawner/PlayerSpawner.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/spawner/PlayerSpawnerFlow.h"
#include "game/player/spawner/PlayerSpawnerInteractable.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PlayersPool.h"

namespace Tarnvale::Gameplay::Player {

void PlayerSpawner::OnInit() {
    WorldObjectsSpawnerBase::OnInit();
    _flow = GetFlow<PlayerSpawnerFlow>();
    _pool = &_flow->Resolve<World::GameplayPoolsService>()->Get<World::PlayersPool>();
    _levelPersistenceService = _flow->Resolve<Persistence::LevelPersistenceService>();
    _spawnIndexPersistence = Persistence::PersistenceServiceExtension::GetOrAddComponent<
        Persistence::PlayerSpawnerPersistentComponent>(*_levelPersistenceService, *_flow->Id());
    const auto& points = GetSpawnPoints();
    const int saved = _spawnIndexPersistence->Value();
    _currentSpawnPoint = {};
    // With three checkpoints a saved 2 selects the third, while -1 or 3 goes to the warning. A
    // valid index whose checkpoint has no spawn point leaves the handle empty, and GetSpawnPoint
    // then falls back to the first.
    if (saved >= 0 && size_t(saved) < points.size()) {
        if (points[size_t(saved)])
            _currentSpawnPoint = points[size_t(saved)]->GetHandleAs<Engine::Transform>();
    } else {
        // The stored index stays until a checkpoint is taken: a level that gets its checkpoints
        // back finds it again.
        Engine::Log::Warning("Player spawner '{}': the saved checkpoint {} is not one of its {}; the player starts at "
                             "the first.",
                             GetGameObject()->Path(), saved, points.size());
    }
}

int PlayerSpawner::SavedIndex() const { return _spawnIndexPersistence ? _spawnIndexPersistence->Value() : -1; }

// Rebuilds both lists on each call, so the returned reference shows the newest search, not a
// snapshot. Adding, removing or reordering checkpoints in the level changes which one a saved
// index means.
const std::vector<Engine::Transform*>& PlayerSpawner::GetSpawnPoints() {
    _checkpoints.clear();
    GetGameObject()->GetComponentsInChildren(_checkpoints, false);
    SpawnPoints.clear();
    for (PlayerSpawnerInteractable* checkpoint : _checkpoints)
        if (checkpoint->GetTransform() != GetTransform())
            SpawnPoints.push_back(checkpoint->SpawnPoint());
    return SpawnPoints;
}

Engine::Transform* PlayerSpawner::GetSpawnPoint() {
    // The handle yields null once its transform is gone, so a destroyed checkpoint leads to the
    // fallback rather than a dangling pointer.
    if (Engine::Transform* current = _currentSpawnPoint.Get())
        return current;
    const auto& points = GetSpawnPoints();
    if (points.empty() || !points.front())
        throw Engine::InvalidOperationException("Player spawner '" + GetGameObject()->Path() +
                                                "' has no checkpoint with a spawn point.");
    return points.front();
}

void PlayerSpawner::SetSpawnPoint(Engine::Transform* spawnPoint) {
    if (!spawnPoint)
        return;
    const auto& points = GetSpawnPoints();
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] == spawnPoint) {
            _currentSpawnPoint = spawnPoint->GetHandleAs<Engine::Transform>();
            // Before OnInit there is no component to save into: the point becomes current, but
            // OnInit then replaces it with the saved one.
            if (_spawnIndexPersistence)
                _spawnIndexPersistence->SetValue(int(i));
        }
}

// An empty object list keeps the player single; the clock adds the wait after a despawn.
bool PlayerSpawner::CanSpawn(float time) { return _flow && _flow->Objects().empty() && time >= _flow->NextSpawnTime; }

World::WorldObjectFlow* PlayerSpawner::CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform*,
                                                    bool activateOnPop) {
    Engine::GameObject* player = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(*_pool, *id, activateOnPop);
    return player ? player->GetComponent<World::WorldObjectFlow>() : nullptr;
}

void PlayerSpawner::OnSpawn() {
    // No object came out of this spawn, so the next try waits a full interval: at time 10 with an
    // interval of 3, until 13.
    if (_flow->Objects().empty()) {
        _flow->NextSpawnTime = CalcNextSpawnTime();
        return;
    }
    _flow->IsSpawnPaused = true;
    // No game time reaches this value, so the clock stays shut until OnDespawn sets a real time.
    _flow->NextSpawnTime = std::numeric_limits<float>::max();
}

void PlayerSpawner::OnDespawn() {
    // Only a despawn that follows a successful spawn restarts the clock.
    if (!_flow->IsSpawnPaused)
        return;
    _flow->IsSpawnPaused = false;
    _flow->NextSpawnTime = CalcNextSpawnTime();
}

void PlayerSpawner::DestroyObject(World::WorldObjectFlow& flow) {
    // The id is the pool key, so an object without one is not pushed back.
    if (const auto& id = flow.Id())
        Pools::KeyedSceneObjectPoolsStorageExtension::Push(*_pool, *id, flow.GetGameObject());
}

float PlayerSpawner::CalcNextSpawnTime() const { return _flow->Config().Interval + GetTime(); }

} // namespace Tarnvale::Gameplay::Player
