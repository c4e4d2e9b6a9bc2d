// The shipped game booted headless into the camp, with an arena of its own beside it: one flat
// 100 x 100 floor where the player (Axe and Pistol, health raised) walks a circle under the keyboard
// while N Crawlers from the level's creature pool, locked onto him, hunt him, among 1,000 trees
// copied from the camp's. Each creature's work choice, following with the close-enemy scan over the
// others and its weapon's target search, the player's own target search over the trees and the
// creatures, the moves, the physics step, the animators and the tweens all run in the measured
// frames (60 fps). 120 warm-up frames, then 600.
// Counters: us_per_frame (a whole frame of the level's logic), allocs_per_frame (operator new
// calls per measured frame; 0 is the bar), moves_per_frame (new creature moves started per frame)
// and retargets_per_frame (moves in flight re-aimed instead).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureId.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/CreaturesPool.h"
#include "game/combat/creatures/EnemySkinId.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/enemies/EnemyWork.h"
#include "game/combat/health/Health.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/core/ids/Guid.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

namespace Tarnvale {
namespace {

using namespace Gameplay::Combat;
using Testing::AllocationCounter;

// The shipped Crawler and its skin (the camp's pools hold both).
constexpr const char* kCrawler = "781d342690d34280ba4532ec9c6f3d68";
constexpr const char* kCrawlerSkin = "accf5e07f0f24d8ea09d40a003e167f2";
// Far from the camp's own ground and mesh.
const glm::vec3 kCentre{300, 0, 0};
constexpr float kWalkRadius = 4.0f;
constexpr int kTrees = 1000;

template <typename T>
std::shared_ptr<T> MakeId(const char* text) {
    auto id = std::make_shared<T>();
    id->SetGuid(*Core::Guid::TryParse(text));
    return id;
}

struct Arena {
    Testing::TempDir data;
    Testing::StartupHarness run{data.Path()};
    std::shared_ptr<World::WorldObjectsService> world;
    Gameplay::Player::PlayerFlow* player = nullptr;
    std::vector<EnemyFlow*> enemies;
    Engine::GameObject* level = nullptr;

    explicit Arena(int count) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        if (!run.RunUntilStarted() || !run.RunUntil([&] { return FindPlayer() != nullptr; }, 600))
            throw std::runtime_error("the game did not start");
        run.Step(10);
        Engine::DiContainer& container = *run.LevelContainer();
        world = container.Resolve<World::WorldObjectsService>();
        player = FindPlayer();
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == run.SceneName())
                    level = root;
        Engine::GameObject* worldRoot = level->GetTransform()->Find("World")->GetGameObject();

        Engine::NavMeshBuilder builder;
        builder.AddBox(kCentre + glm::vec3(0, -0.5f, 0), {50, 0.5f, 50});
        Engine::NavMeshBuildSettings settings;
        settings.cellSize = 0.3f;
        container.Resolve<Engine::NavMeshWorld>()->Add(builder.Build(settings));
        Engine::GameObject* floor = worldRoot->CreateChild("ArenaFloor");
        floor->GetTransform()->SetPosition(kCentre + glm::vec3(0, -0.5f, 0));
        floor->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});

        Health* health = player->GetGameObject()->GetComponent<Health>();
        health->SetMaxHealth(1e9f);
        health->HealthProp().SetValue(1e9f);
        WeaponAgent* carrier = nullptr;
        player->TryGet(carrier);
        if (!carrier->TryAddWeapon("Axe") || !carrier->TryAddWeapon("Pistol"))
            throw std::runtime_error("the player took no Axe or Pistol");
        player->Motion()->Teleport(kCentre + glm::vec3(kWalkRadius, 0, 0), glm::quat(1, 0, 0, 0));
        run.Step(3);

        // The trees stand in ten rings round the fight, 20 to 42.5 from its centre, at least 1.25
        // apart, as the camp's stand on the ground.
        Engine::Transform* tree = worldRoot->GetTransform()->Find("Tree_1");
        Engine::IResolver* resolver = tree->GetGameObject()->FindResolver();
        for (int i = 0; i < kTrees; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / 100.0f;
            const float radius = 20.0f + 2.5f * static_cast<float>(i / 100);
            Engine::GameObject* copy = Engine::GameObject::Instantiate(*tree->GetGameObject(), worldRoot->GetTransform(), resolver);
            const glm::vec3 at = kCentre + glm::vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
            copy->GetTransform()->SetPosition({at.x, tree->Position().y, at.z});
            copy->GetComponent<World::WorldObjectIdProvider>()->SetId(
                World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            auto* flow = copy->GetComponent<World::WorldObjectFlow>();
            world->AddObject(*flow);
            world->RunObject(*flow);
        }

        // The creatures come as a spawner brings them, each within its search of some point of the
        // walk; they are made to outlast the player's blows, so all of them fight to the end.
        auto& pool = container.Resolve<World::GameplayPoolsService>()->Get<CreaturesPool>();
        const auto crawler = MakeId<CreatureId>(kCrawler);
        const auto skin = MakeId<EnemySkinId>(kCrawlerSkin);
        const auto spawner = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
        for (int i = 0; i < count; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            const float radius = 2.0f + static_cast<float>(i % 4) * 1.5f;
            const glm::vec3 at = kCentre + glm::vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
            Engine::Transform* home = worldRoot->CreateChild("Home" + std::to_string(i))->GetTransform();
            home->SetPosition(at);
            Engine::GameObject* object = Pools::KeyedSceneObjectPoolsStorageExtension::Pop(pool, *crawler, false);
            auto* enemy = object->GetComponent<EnemyFlow>();
            enemy->SetArgs({spawner, skin, home, "Crawler"});
            object->GetTransform()->SetParent(worldRoot->GetTransform(), true);
            object->GetTransform()->SetPosition(at);
            object->SetActive(true);
            world->AddObject(*enemy);
            Health* toughened = object->GetComponent<Health>();
            toughened->SetMaxHealth(1e9f);
            toughened->HealthProp().SetValue(1e9f);
            enemy->RunAsync().Forget();
            enemies.push_back(enemy);
        }
        // Keeping clear of one another spreads a crowd this large far wider than their follow
        // radius; locked onto the player, every one of them stays in the fight.
        run.Step(10);
        for (EnemyFlow* enemy : enemies)
            if (auto* work = dynamic_cast<EnemyWork*>(enemy->Works().front()))
                work->SetPlayerTarget(player);
    }

    Gameplay::Player::PlayerFlow* FindPlayer() {
        Engine::DiContainer* container = run.LevelContainer();
        auto registry = container ? container->TryResolve<World::WorldObjectsService>() : nullptr;
        return registry ? registry->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }

    /// One frame of the walk: the keyboard's eight directions in turn, 20 frames each, go round a
    /// circle (an octagon of about kWalkRadius).
    void Frame(int frame) {
        static const char* const keys[] = {"W", "D", "S", "A"};
        static constexpr int kHeld[8][2] = {{0, -1}, {0, 1}, {1, -1}, {1, 2}, {2, -1}, {2, 3}, {3, -1}, {3, 0}};
        const int side = (frame / 20) % 8;
        for (int k = 0; k < 4; ++k)
            run.Keyboard().SetKey(keys[k], k == kHeld[side][0] || k == kHeld[side][1]);
        run.Step(1);
    }
};

void BM_CombatArena(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Arena arena(count);
    int frame = 0;
    for (; frame < 120; ++frame)
        arena.Frame(frame);
    const std::uint64_t moves = CreatureMotion::MovesStarted();
    const std::uint64_t retargets = CreatureMotion::MovesRetargeted();
    // Counted inside the loop: starting the loop allocates in the benchmark library itself.
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const AllocationCounter counter;
        for (int i = 0; i < 600; ++i)
            arena.Frame(frame++);
        allocations += counter.Count();
        frames += 600;
    }
    const double perFrame = 1.0 / static_cast<double>(frames);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) * perFrame;
    state.counters["moves_per_frame"] = static_cast<double>(CreatureMotion::MovesStarted() - moves) * perFrame;
    state.counters["retargets_per_frame"] = static_cast<double>(CreatureMotion::MovesRetargeted() - retargets) * perFrame;
    int following = 0;
    for (EnemyFlow* enemy : arena.enemies)
        if (auto* work = dynamic_cast<EnemyWork*>(enemy->Works().front()); work && work->PlayerTarget())
            ++following;
    state.counters["following"] = following;
}
BENCHMARK(BM_CombatArena)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
