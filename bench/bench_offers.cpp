// The one-time offers over the shipped Level_1, booted headless.
// - BM_WorldObjectOffersArmed: 200 copies of Rock_1, each carrying an active offer view, armed by a
//   world-object offer service of the bench's own (the level's own service watches only the objects
//   of its start); 600 frames with every offer waiting on its object's health.
//   Counters: allocs_per_frame (operator new calls per frame the armed offers add over the same
//   level's frames before they armed, level_allocs_per_frame; 0 is the bar), frame_us, armed.
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/OneTimeResourceArgs.h"
#include "game/offers/OneTimeResourceWorldObjectService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

namespace Tarnvale {
namespace {

using Gameplay::OneTimeResource::WorldObject::OneTimeResourceWorldObjectService;
using Testing::AllocationCounter;

constexpr int kOffers = 200;
constexpr int kFrames = 600;

// Linear search by exact name. The first match wins, and null means that no object has the name.
World::WorldObjectFlow* FindObject(World::WorldObjectsService& world, const std::string& name) {
    for (auto* flow : world.GetObjects())
        if (flow->GetGameObject()->Name() == name)
            return flow;
    return nullptr;
}

void BM_WorldObjectOffersArmed(benchmark::State& state) {
    Testing::TempDir data;
    Testing::StartupHarness run(data.Path());
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    // The second wait runs only if the first succeeded. A failure throws, so no figures are
    // reported for a level that is not running.
    if (!run.RunUntilStarted() || !run.RunUntilGuidanceSettled())
        throw std::runtime_error("Level_1 did not start");
    Engine::DiContainer& scope = *run.LevelContainer();
    auto world = scope.Resolve<World::WorldObjectsService>();
    World::WorldObjectFlow* rock = FindObject(*world, "Rock_1");
    if (!rock)
        throw std::runtime_error("Level_1 has no Rock_1");
    Engine::GameObject* original = rock->GetGameObject();
    for (int i = 0; i < kOffers; ++i) {
        // The copy goes under the same parent and gets the original's resolver, so its components
        // are resolved from the same place as those of Rock_1.
        Engine::GameObject* copy =
            Engine::GameObject::Instantiate(*original, original->GetTransform()->Parent(), original->FindResolver());
        copy->SetName("BenchRock_" + std::to_string(i));
        // A grid of 20 per row, two units apart: copy 0 stands at x -20, z 20 and copy 199 at x
        // 18, z 38.
        copy->GetTransform()->SetPosition({-20.0f + static_cast<float>(i % 20) * 2.0f, 1.0f, 20.0f + static_cast<float>(i / 20) * 2.0f});
        auto* flow = copy->GetComponent<World::WorldObjectFlow>();
        // The copies appear after the level has started, so each one is registered and then run by
        // hand.
        world->AddObject(*flow);
        world->RunObject(*flow);
    }

    // One second's worth of steps at 60 a second lets the new objects settle before the baseline
    // is taken.
    run.Step(60);
    double levelAllocations = 0;
    {
        // The baseline is taken with all the copies present but before the bench's service exists,
        // so the later difference comes from the armed offers and not from 200 more rocks.
        const AllocationCounter counter;
        run.Step(kFrames);
        levelAllocations = static_cast<double>(counter.Count()) / kFrames;
    }
    auto id = std::make_shared<Persistence::PersistenceIdAsset>();
    id->SetGuid("9c4d2e6f8a0b4c1d9e2f3a4b5c6d7e82");
    Gameplay::OneTimeResource::Consumable::OneTimeResourceArgs args;
    args.ConfigId = "OneTimeResourceConfig";
    args.ResourceOneTimeId = id;
    OneTimeResourceWorldObjectService service(
        world, scope.Resolve<Consumables::ConsumablesData>(), scope.Resolve<World::GameplayPoolsService>(),
        scope.Resolve<Gameplay::Toasts::ToastsService>(), scope.Resolve<Gameplay::Audio::SoundService>(),
        scope.Resolve<Gameplay::Vfx::VfxService>(), scope.Resolve<Core::IConfigsService>(),
        scope.Resolve<Persistence::LevelPersistenceService>(), args);
    // Init comes before RunAsync, and both come after the copies are in the world that the service
    // receives.
    service.Init();
    Engine::CancellationTokenSource cts;
    // The task is held in a local for the whole measurement, and the token is the way to end it.
    Engine::Task<> running = service.RunAsync(cts.Token());
    run.Step(60);
    // The records are read only once the service is on. Requiring at least 200 of them keeps a run
    // whose offers never armed from reporting a perfect zero.
    if (!service.IsOn() || service.SavedRecords()->Resources->size() < static_cast<std::size_t>(kOffers))
        throw std::runtime_error("the bench's offers did not arm");

    std::uint64_t allocations = 0;
    double micros = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            // A fresh counter for each frame keeps the summing and the loop's own work outside the
            // counted span.
            const AllocationCounter counter;
            const auto start = std::chrono::steady_clock::now();
            run.Step(1);
            micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            allocations += counter.Count();
            ++frames;
        }
    }
    // If a frame averages 5 allocations with the offers armed and 5 without them, this reports 0.
    // Both terms are averages, so the result can be a fraction, or slightly negative when the
    // level itself was busier during the baseline.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames) - levelAllocations;
    state.counters["level_allocs_per_frame"] = levelAllocations;
    state.counters["frame_us"] = micros / static_cast<double>(frames);
    state.counters["armed"] = static_cast<double>(service.SavedRecords()->Resources->size());
    // After the cancel, two frames give the service's loop the chance to see it and finish while
    // the service, the token source and the level are still alive.
    cts.Cancel();
    run.Step(2);
    cts.Dispose();
}
// One iteration is already 600 frames. Fixing the count also stops the library from repeating the
// costly level start to estimate how many iterations it needs.
BENCHMARK(BM_WorldObjectOffersArmed)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
