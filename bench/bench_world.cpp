/*
 * Measures the world object registry and the HUD craft check against a synthetic level. BenchLevel
 * builds the scene once per benchmark, outside the timed loop, and a WorldObjectsService is then
 * initialised over its args and container. Two benchmarks time look-ups by id, one hitting and one
 * missing, a third times building and initialising the service itself, and the last times the HUD
 * query and counts its allocations. Each benchmark calls Init before querying and Dispose before
 * the level goes out of scope.
 */
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/SceneManager.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/startup/level/HudWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Tarnvale;

namespace {

constexpr int kObjects = 5000;

// Two of these go on each object, one on the object itself and one on its "View" child, so the
// level has components at both depths. The override does next to no work, which keeps its own cost
// out of the figures.
struct Part : World::WorldObjectComponentBase {
    int _inits = 0;
    void OnInit() override { ++_inits; }
};

/// A building that stands idle: the HUD's craft status check has to look at every one of them.
struct IdleCraftFlow : World::WorldObjectFlow, Gameplay::Hud::IHudCraftBuilding {
    bool HasCraftBuildingView() const override { return true; }
    Gameplay::Hud::CraftBuildingStates CraftState() const override { return Gameplay::Hud::CraftBuildingStates::Idle; }
    const Engine::IReadOnlyReactiveProperty<Gameplay::Hud::CraftBuildingStates>& CraftStateProperty() const override {
        return state;
    }
    const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const override { return timeLeft; }
    const Consumables::RewardAmountConfig& CraftResult() const override { return result; }
    float CraftDuration() const override { return 0.0f; }
    int CraftAmount() const override { return 1; }
    std::string CraftResultSprite() const override { return {}; }
    Engine::Transform* CraftBuildingTransform() const override { return GetTransform(); }
    // Starts as Idle to agree with CraftState(), so a check sees the same answer through the
    // method or the property. The accessors return references, so these values have to be members
    // and not temporaries.
    Engine::ReactiveProperty<Gameplay::Hud::CraftBuildingStates> state{Gameplay::Hud::CraftBuildingStates::Idle};
    Engine::ReactiveProperty<double> timeLeft{-1.0};
    Consumables::RewardAmountConfig result;
};
// With 5000 objects this gives 20 craft buildings, at indices 0, 250, ... 4750.
constexpr int kCraftBuildingEvery = 250;

/// A level root with kObjects world objects (orders spread over -2..7, two components each).
struct BenchLevel {
    // Initialisers run in declaration order: scene uses manager, root uses scene and args uses
    // root, so these members can't be reordered freely.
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
            // Both arms must yield one type: the IdleCraftFlow pointer converts to its
            // WorldObjectFlow base.
            World::WorldObjectFlow* flow = i % kCraftBuildingEvery == 0
                                               ? object->AddComponent<IdleCraftFlow>()
                                               : object->AddComponent<World::WorldObjectFlow>();
            flow->SetIdProvider(provider);
            // Index 0 gets -2 and index 9 gets 7, then the cycle repeats, so 500 objects share
            // each order. Craft buildings sit at multiples of 250 and therefore all get -2.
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
        // Steps through all the ids in turn and wraps by comparison, which spares the timed loop a
        // division.
        next = next + 1 == probes.size() ? 0 : next + 1;
    }
    registry.Dispose();
}
BENCHMARK(BM_GetObjectById)->Unit(benchmark::kNanosecond);

void BM_GetObjectMissingId(benchmark::State& state) {
    BenchLevel level;
    World::WorldObjectsService registry(level.args, level.container);
    registry.Init();
    // A fresh guid belongs to none of the level's objects, so each look-up takes the not-found
    // path.
    auto missing = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    for (auto _ : state)
        benchmark::DoNotOptimize(registry.GetObject(*missing));
    registry.Dispose();
}
BENCHMARK(BM_GetObjectMissingId)->Unit(benchmark::kNanosecond);

void BM_InitLevel(benchmark::State& state) {
    BenchLevel level;
    // The level is reused while the service is new in each iteration, so construction and Init are
    // timed but scene building is not.
    for (auto _ : state) {
        World::WorldObjectsService registry(level.args, level.container);
        registry.Init();
        benchmark::DoNotOptimize(registry.GetObjects().size());
        // Dispose has to run before the next iteration sets up another service over the same
        // level, but its cost is kept out of the result.
        state.PauseTiming();
        registry.Dispose();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_InitLevel)->Unit(benchmark::kMillisecond);

// The HUD's per-frame craft status check over a level of kObjects objects, 1 in 250 a craft building.
void BM_HudCraftStatusCheck(benchmark::State& state) {
    BenchLevel level;
    auto registry = std::make_shared<World::WorldObjectsService>(level.args, level.container);
    registry->Init();
    Startup::HudWorld world(registry);
    // One call before the counter exists, so that anything allocated only on first use is not
    // charged to the frames.
    benchmark::DoNotOptimize(world.AnyCraftBuildingWorkingOrDone());
    Testing::AllocationCounter counter;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.AnyCraftBuildingWorkingOrDone());
    state.counters["objects"] = kObjects;
    // An average over the loop: 3000 allocations in 1000 iterations would show as 3, and a check
    // that allocates nothing shows 0.
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
    registry->Dispose();
}
BENCHMARK(BM_HudCraftStatusCheck)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
