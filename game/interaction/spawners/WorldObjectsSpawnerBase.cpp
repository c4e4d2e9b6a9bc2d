/*
 * Runs a per-frame loop that starts spawned objects and follows each one through its own coroutine
 * until it is cleaned up. The loop belongs to the token source in _run, which run replaces and
 * stop or destroy cancels. The object coroutines take no token, so they outlive the loop and must
 * check handles after every wait before touching the spawner, its flow or the object.
 */
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Interaction {

using Utils::CancellationTokenSourceExtension::CancelThenDispose;

void WorldObjectsSpawnerBase::OnInit() {
    _spawnerFlow = GetFlow<WorldObjectsSpawnerFlow>();
    _world = GetFlow()->Resolve<World::WorldObjectsService>();
}

void WorldObjectsSpawnerBase::OnRun() {
    // A loop left from an earlier run is cancelled first, so that two loops never spawn side by
    // side.
    CancelThenDispose(_run);
    _run = std::make_unique<Engine::CancellationTokenSource>();
    SpawnLoopAsync(_run->Token()).Forget();
}

void WorldObjectsSpawnerBase::OnStop() {
    // _run is already null when the cancellation goes out, so IsSpawning reports false from then
    // on.
    if (auto run = std::move(_run))
        CancelThenDispose(run);
}

void WorldObjectsSpawnerBase::OnDestroy() {
    // The loop refers to this component: it must not outlive it.
    OnStop();
}

Engine::Task<> WorldObjectsSpawnerBase::SpawnLoopAsync(Engine::CancellationToken ct) {
    while (true) {
        TrySpawn(GetTime());
        co_await Engine::Yield(ct);
    }
}

// True means that a life was started, not that an object exists: CreateObject may still give null,
// or the life may fail in its own task without ending the spawn loop.
bool WorldObjectsSpawnerBase::TrySpawn(float time) {
    if (!CanSpawn(time))
        return false;
    std::shared_ptr<World::WorldObjectId> id = CalcNextObjectId();
    if (!id)
        return false;
    RunObjectAsync(std::move(id)).Forget();
    return true;
}

Engine::Task<> WorldObjectsSpawnerBase::RunObjectAsync(std::shared_ptr<World::WorldObjectId> id) {
    if (!_spawnerFlow || !_world)
        throw Engine::InvalidOperationException("Spawner '" + GetGameObject()->Name() +
                                                "' spawns while its object is not initialised.");
    Engine::Transform* point = GetSpawnPoint();
    World::WorldObjectFlow* flow = CreateObject(id, point, false);
    if (!flow)
        co_return;
    // Local copies let the code after the waits work without reading members; the shared pointer
    // also keeps the registry alive until this life ends.
    WorldObjectsSpawnerFlow* spawnerFlow = _spawnerFlow;
    std::shared_ptr<World::WorldObjectsService> world = _world;
    Engine::Transform* transform = flow->GetTransform();
    transform->SetParent(spawnerFlow->ObjectsRoot(), true);
    // Placed while still inactive, so whatever reacts to the activation finds the object at its
    // spawn point.
    transform->SetPositionAndRotation(point->Position(), point->Rotation());
    flow->GetGameObject()->SetActive(true);
    world->AddObject(*flow);
    spawnerFlow->Objects().push_back(flow);
    OnSpawn();

    // The object's life is its run. The spawner, its flow or the object may go with their scene
    // meanwhile: then nobody is left to clean up.
    const Engine::Handle<Engine::Component> self = GetHandle();
    const Engine::Handle<Engine::Component> owner = spawnerFlow->GetHandle();
    const Engine::Handle<Engine::Component> spawned = flow->GetHandle();
    co_await flow->RunAsync();
    if (self.IsDestroyed() || spawned.IsDestroyed())
        co_return;
    // The hook may wait as well, so the handles are checked again after it.
    co_await OnRunObjectAsync(*flow);
    if (self.IsDestroyed() || spawned.IsDestroyed())
        co_return;

    flow->Clear();
    // The spawner can outlive its flow's component; the list is then gone, but the object is still
    // unregistered and disposed of.
    if (!owner.IsDestroyed()) {
        auto& objects = spawnerFlow->Objects();
        if (auto it = std::find(objects.begin(), objects.end(), flow); it != objects.end())
            objects.erase(it);
    }
    world->RemoveObject(*flow);
    DestroyObject(*flow);
    OnDespawn();
}

const std::vector<Engine::Transform*>& WorldObjectsSpawnerBase::GetSpawnPoints() {
    SpawnPoints.clear();
    GetGameObject()->GetComponentsInChildren(SpawnPoints, false);
    // The search also finds this object's own transform, which is no spawn point. A spawner
    // without active children therefore ends up with an empty list.
    std::erase(SpawnPoints, GetTransform());
    return SpawnPoints;
}

Engine::Task<> WorldObjectsSpawnerBase::OnRunObjectAsync(World::WorldObjectFlow&) {
    co_return;
}

Engine::Transform* WorldObjectsSpawnerBase::GetSpawnPoint() {
    const std::vector<Engine::Transform*>& points = GetSpawnPoints();
    if (points.empty())
        throw Engine::InvalidOperationException("Spawner '" + GetGameObject()->Name() + "' has no spawn point.");
    // Relies on Range leaving out its upper bound: three points give an index of 0, 1 or 2.
    return points[static_cast<size_t>(Utils::Random::EngineRandom::Range(0, static_cast<int>(points.size())))];
}

bool WorldObjectsSpawnerBase::CanSpawn(float) {
    return true;
}

std::shared_ptr<World::WorldObjectId> WorldObjectsSpawnerBase::CalcNextObjectId() {
    if (!_spawnerFlow || _spawnerFlow->ObjectIds().empty())
        return nullptr;
    return _spawnerFlow->ObjectIds().front();
}

float WorldObjectsSpawnerBase::GetTime() const {
    const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    return loop ? static_cast<float>(loop->Time()) : 0.0f;
}

} // namespace Tarnvale::Gameplay::Interaction
