// The shipped game booted headless and taken into the Mines (expedition 0), the level's other
// creature spawners paused and the player made tough and kept off the puzzles.
// - MineLift: every cable connected and both levers pulled, so the lever-look, stage, saboteur
//   and lift loops all run; the descent made long enough not to end inside the measure. Once the
//   two spawners hold their four Crawlers (made tough and slowed, so that all four are still on
//   their way to the levers), 120 warm-up frames, then 600 frames at 60 fps.
//   Counters: allocs_per_frame (0 is the bar), ns_per_frame (the whole frame, the level's other
//   work included), enemies, generators, cables.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/core/ids/Guid.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

namespace Tarnvale {
namespace {

using Gameplay::Combat::Health;
using Gameplay::Expeditions::Puzzles::PuzzleElevatorGeneratorsWork;
using Testing::AllocationCounter;

constexpr const char* kMinesEntry = "da46207de5af43a39140d70b7ca254d3";

void MakeTough(Health* health) {
    health->SetMaxHealth(1e9f);
    health->HealthProp().SetValue(1e9f);
}

void BM_MineLift(benchmark::State& state) {
    Testing::TempDir data;
    Testing::StartupHarness run{data.Path()};
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    if (!run.RunUntilStarted())
        throw std::runtime_error("the game did not start");
    auto expeditions = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
    expeditions->LoadExpedition(0, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntry),
                                                                              Persistence::PersistenceType::Expedition));
    auto player = [&]() -> Gameplay::Player::PlayerFlow* {
        Engine::DiContainer* container = run.LevelContainer();
        auto registry = container ? container->TryResolve<World::WorldObjectsService>() : nullptr;
        return registry ? registry->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    };
    if (!run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); }) ||
        !run.RunUntil([&] { return player() != nullptr; }, 600))
        throw std::runtime_error("the expedition did not start");
    auto world = run.LevelContainer()->Resolve<World::WorldObjectsService>();
    PuzzleElevatorGeneratorsWork* work = nullptr;
    for (auto* puzzle : world->GetObjects<Gameplay::Expeditions::Puzzles::PuzzleFlow>())
        for (auto* candidate : puzzle->Works())
            if (auto* lift = dynamic_cast<PuzzleElevatorGeneratorsWork*>(candidate))
                work = lift;
    if (!work)
        throw std::runtime_error("no MineLift in the Mines");
    MakeTough(player()->GetGameObject()->GetComponent<Health>());
    // Off the checkpoints and the puzzle's points, whose triggers start interactions while stood in.
    player()->Motion()->Teleport({-3, 0, -9}, glm::quat(1, 0, 0, 0));
    for (auto* spawner : world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>()) {
        bool lift = false;
        for (auto& generator : work->Generators())
            lift = lift || generator.EnemySpawner == spawner;
        if (!lift)
            spawner->Pause(true);
    }
    work->Elevator().Duration = 1e6f;
    int cables = 0;
    for (auto& generator : work->Generators())
        for (auto& cable : generator.CableInfos) {
            work->ConnectCable(cable);
            ++cables;
        }
    run.Step(3);
    for (auto& generator : work->Generators())
        work->PullLever(generator.LeverInfo);
    auto enemies = [&] {
        int live = 0;
        for (auto& generator : work->Generators())
            for (auto* enemy : generator.EnemySpawner->Objects()) {
                MakeTough(enemy->Get<Health>());
                // Slowed, so that no saboteur reaches its lever inside the measure.
                if (auto* agent = enemy->GetGameObject()->GetComponentInChildren<Engine::NavMeshAgent>())
                    agent->SetSpeed(0.05f);
                ++live;
            }
        return live;
    };
    auto repull = [&] {
        for (auto& generator : work->Generators())
            if (!generator.LeverInfo.IsWork)
                work->PullLever(generator.LeverInfo);
    };
    if (!run.RunUntil([&] {
            repull();
            return enemies() >= 4;
        }, 60 * 40))
        throw std::runtime_error("the MineLift's spawners did not fill");
    for (int frame = 0; frame < 120; ++frame) {
        repull();
        run.Step(1);
    }

    // Counted inside the loop: starting the loop allocates in the benchmark library itself.
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::chrono::nanoseconds spent{0};
    for (auto _ : state) {
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const AllocationCounter counter;
            repull();
            run.Step(1);
            allocations += counter.Count();
            spent += std::chrono::steady_clock::now() - start;
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["ns_per_frame"] = static_cast<double>(spent.count()) / static_cast<double>(frames);
    state.counters["enemies"] = enemies();
    state.counters["generators"] = static_cast<double>(work->Generators().size());
    state.counters["cables"] = cables;
}
BENCHMARK(BM_MineLift)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
