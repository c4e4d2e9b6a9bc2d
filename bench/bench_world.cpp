#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"

using namespace Tarnvale;

namespace {

constexpr int kObjects = 5000;

struct Part : World::WorldObjectComponentBase {
    int _inits = 0;
    void OnInit() override { ++_inits; }
};

/// A level root with kObjects world objects (orders spread over -2..7, two components each).
struct BenchLevel {
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::DiContainer container;
    Engine::GameObject* root = scene->CreateGameObject("Root");
    World::WorldObjectsArgs* args = root->AddComponent<World::WorldObjectsArgs>();
    std::vector<std::shared_ptr<World::WorldObjectId>> ids;

    BenchLevel() {
        args->SetRoot(root->GetTransform());
        for (int i = 0; i < kObjects; ++i) {
            auto* object = root->CreateChild("Object_" + std::to_string(i));
            auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
            ids.push_back(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            provider->SetId(ids.back());
            auto* flow = object->AddComponent<World::WorldObjectFlow>();
            flow->SetIdProvider(provider);
            flow->SetOrder(i % 10 - 2);
            object->AddComponent<Part>();
            object->CreateChild("View")->AddComponent<Part>();
        }
    }
};

void BM_GetObjectById(benchmark::State& state) {
    BenchLevel level;
    World::WorldObjectsService registry(level.args, level.container);
    registry.Init();
    // Copies, so the look-up cannot take the pointer shortcut of the flows' own ids.
    std::vector<World::WorldObjectId> probes;
    for (const auto& id : level.ids)
        probes.push_back(*id);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.GetObject(probes[next]));
        next = next + 1 == probes.size() ? 0 : next + 1;
    }
    registry.Dispose();
}
BENCHMARK(BM_GetObjectById)->Unit(benchmark::kNanosecond);

void BM_GetObjectMissingId(benchmark::State& state) {
    BenchLevel level;
    World::WorldObjectsService registry(level.args, level.container);
    registry.Init();
    auto missing = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.GetObject(*missing));
    registry.Dispose();
}
BENCHMARK(BM_GetObjectMissingId)->Unit(benchmark::kNanosecond);

void BM_InitLevel(benchmark::State& state) {
    BenchLevel level;
    for (auto _ : state) {
        World::WorldObjectsService registry(level.args, level.container);
        registry.Init();
        benchmark::DoNotOptimize(registry.GetObjects().size());
        state.PauseTiming();
        registry.Dispose();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_InitLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
