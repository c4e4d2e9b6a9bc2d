// The shipped game booted headless and taken into the Mines expeditions, the player moved off the
// entrance checkpoint to open ground and the level's own creature spawners paused.
// - Acid: expedition 0 (the Tunnels), where the first acid pool gets 20 copies of the burning barrel
//   round its centre, all in its reach and made to outlast it; 30 s of play after a 5 s warm-up.
//   Counters: acid_allocs_per_pulse (operator new calls in the frames where the pool pulsed, per
//   pulse; 0 is the bar; the second pool's pulses fall in the same frames and are counted too),
//   other_allocs_per_frame (the frames between pulses), pulses, targets (the pool's last query).
// - Boss: expedition 1 (the Cavern), the Brute struck below half its health; once both minion
//   spawners hold their three, 120 warm-up frames, then 600 of the second phase at 60 fps with the
//   six minions and the Brute on the player (everyone's health raised, so nobody falls).
//   Counter: boss_phase_allocs_per_frame (0 is the bar), minions.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/core/ids/Guid.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/AcidObjectFlow.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

namespace Tarnvale {
namespace {

using Gameplay::Combat::Health;
using Testing::AllocationCounter;

constexpr const char* kMinesEntry = "da46207de5af43a39140d70b7ca254d3";
constexpr int kTargets = 20;

void Toughen(Health* health, float value) {
    health->SetMaxHealth(1e9f);
    health->HealthProp().SetValue(value);
}

/// The game in one Mines expedition, its player found.
struct Expedition {
    Testing::TempDir data;
    Testing::StartupHarness run{data.Path()};
    std::shared_ptr<World::WorldObjectsService> world;
    Engine::GameObject* level = nullptr;

    explicit Expedition(int index) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        if (!run.RunUntilStarted())
            throw std::runtime_error("the game did not start");
        auto expeditions = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
        expeditions->LoadExpedition(index, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesEntry),
                                                                                      Persistence::PersistenceType::Expedition));
        if (!run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); }) ||
            !run.RunUntil([&] { return Player() != nullptr; }, 600))
            throw std::runtime_error("the expedition did not start");
        world = run.LevelContainer()->Resolve<World::WorldObjectsService>();
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == "Mines")
                    level = root;
        Toughen(Player()->GetGameObject()->GetComponent<Health>(), 1e9f);
        // Off the entrance checkpoint, whose trigger starts an interaction every step it is stood in.
        Player()->Motion()->Teleport({10, 0, -8}, glm::quat(1, 0, 0, 0));
        run.Step(3);
    }

    /// Stops the level's creature spawners but `keep`: their spawns are not what is measured.
    void PauseSpawners(const Gameplay::Combat::EnemySpawnerFlow* keep = nullptr) {
        for (auto* spawner : world->GetObjects<Gameplay::Combat::EnemySpawnerFlow>())
            if (spawner != keep)
                spawner->Pause(true);
    }

    Gameplay::Player::PlayerFlow* Player() {
        Engine::DiContainer* container = run.LevelContainer();
        auto registry = container ? container->TryResolve<World::WorldObjectsService>() : nullptr;
        return registry ? registry->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }
};

void BM_AcidPool(benchmark::State& state) {
    Expedition mines(0);
    Engine::Transform* poolObject = mines.level->GetTransform()->Find("World/Zones/Tunnels/AcidPool_1");
    auto* pool = poolObject ? poolObject->GetGameObject()->GetComponent<Gameplay::Expeditions::AcidObjectFlow>() : nullptr;
    if (!pool || !mines.run.RunUntil([&] { return pool->IsPulsing(); }, 120))
        throw std::runtime_error("no pulsing acid pool in the Tunnels");
    mines.PauseSpawners();
    Engine::Transform* barrel = mines.level->GetTransform()->Find("World/BurningBarrel");
    Engine::IResolver* resolver = barrel->GetGameObject()->FindResolver();
    const glm::vec3 centre = pool->GetTransform()->Position();
    for (int i = 0; i < kTargets; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kTargets;
        const float radius = 0.6f + 1.2f * static_cast<float>(i % 2);
        Engine::GameObject* copy =
            Engine::GameObject::Instantiate(*barrel->GetGameObject(), barrel->Parent(), resolver);
        copy->GetTransform()->SetPosition(
            {centre.x + radius * std::cos(angle), barrel->Position().y, centre.z + radius * std::sin(angle)});
        copy->GetComponent<World::WorldObjectIdProvider>()->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = copy->GetComponent<World::WorldObjectFlow>();
        mines.world->AddObject(*flow);
        mines.world->RunObject(*flow);
        Toughen(flow->Get<Health>(), 1e9f);
    }
    // Five pulses: the damage toasts' return queue and pool reach their most in flight.
    mines.run.Step(5 * 60);

    std::uint64_t pulseAllocations = 0, otherAllocations = 0;
    std::int64_t pulses = 0, otherFrames = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            const int before = pool->PulseCount();
            const AllocationCounter counter;
            mines.run.Step(1);
            const std::uint64_t made = counter.Count();
            if (pool->PulseCount() != before) {
                pulses += pool->PulseCount() - before;
                pulseAllocations += made;
            } else {
                ++otherFrames;
                otherAllocations += made;
            }
        }
    }
    state.counters["acid_allocs_per_pulse"] = pulses ? static_cast<double>(pulseAllocations) / static_cast<double>(pulses) : -1;
    state.counters["other_allocs_per_frame"] =
        otherFrames ? static_cast<double>(otherAllocations) / static_cast<double>(otherFrames) : 0;
    state.counters["pulses"] = static_cast<double>(pulses);
    state.counters["targets"] = static_cast<double>(pool->Targets().size());
}
BENCHMARK(BM_AcidPool)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BossSecondPhase(benchmark::State& state) {
    Expedition mines(1);
    auto* zone = mines.world->FindRegisteredFirstOrDefault<Gameplay::Expeditions::ExpeditionsBossZoneFlowMilitary>();
    if (!zone)
        throw std::runtime_error("no boss zone in the Cavern");
    Gameplay::Combat::EnemySpawnerFlow* boss = zone->GetSpawner();
    if (!mines.run.RunUntil([&] { return !boss->Objects().empty() && zone->HealthBar() != nullptr; }, 1200))
        throw std::runtime_error("no Brute");
    mines.PauseSpawners(boss);
    auto* bossHealth = boss->Objects().front()->Get<Health>();
    bossHealth->ApplyDamage(nullptr, bossHealth->MaxHealth() * 0.5f + 1);
    // The second phase takes its spawners at once; it waits for them to be full.
    auto full = [&] {
        if (zone->MinionSpawners().empty())
            return false;
        for (auto* spawner : zone->MinionSpawners())
            if (static_cast<int>(spawner->Objects().size()) < spawner->Config().MaxCount)
                return false;
        return true;
    };
    if (!mines.run.RunUntil(full, 1800))
        throw std::runtime_error("the minion spawners did not fill");
    // Kept below half (the phase goes on) but out of reach of the player's blows, as the minions.
    Toughen(bossHealth, 1e8f);
    int minions = 0;
    for (auto* spawner : zone->MinionSpawners())
        for (auto* minion : spawner->Objects()) {
            Toughen(minion->Get<Health>(), 1e9f);
            ++minions;
        }
    mines.run.Step(120);

    // Counted inside the loop: starting the loop allocates in the benchmark library itself.
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const AllocationCounter counter;
        mines.run.Step(600);
        allocations += counter.Count();
        frames += 600;
    }
    state.counters["boss_phase_allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["minions"] = minions;
}
BENCHMARK(BM_BossSecondPhase)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
