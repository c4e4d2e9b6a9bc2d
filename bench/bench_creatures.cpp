// N creatures walk across a 200 x 200 floor, each move checking the other N - 1 creatures for one
// standing too close, once per frame. Counters: ns_per_check (one creature's arrival and nearby test
// over the list, agent walking included), allocs_per_frame (operator new calls while the moves run,
// 0 expected).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/di/DiContainer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale {
namespace {

using Gameplay::Combat::CreatureMotion;
using Gameplay::Combat::EnemyFlow;
using Testing::AllocationCounter;

/// The one enemy record the herd reads.
class CrawlerConfigs : public Core::IConfigsService {
public:
    // FindRecord hands out the address of this member, so a record pointer stays valid only while
    // the service object exists; the container holds it by shared_ptr for the life of the herd.
    nlohmann::json crawler = {{"Speed", 0.5}};
    const nlohmann::json* FindRecord(const std::string& configId) const override {
        // The match is exact and case-sensitive; another id gets null instead of an exception.
        return configId == "Crawler" ? &crawler : nullptr;
    }
};

// Members are destroyed in reverse order: the tasks and raw pointers go first, then the scene
// system and manager, and the container, world and loop outlive them. Keep the loop, container and
// manager declared before whatever refers to them.
struct Herd {
    Testing::LoopStepper loop{1.0f / 60.0f};
    std::shared_ptr<Engine::NavMeshWorld> world = std::make_shared<Engine::NavMeshWorld>();
    Engine::DiContainer container;
    Engine::SceneManager manager;
    Engine::SceneLoopSystem scenes{loop.Loop(), manager};
    std::vector<CreatureMotion*> creatures;
    std::vector<EnemyFlow*> enemies;
    std::vector<Engine::Task<>> moves;

    // Objects are made in one pass and the moves started in a second, because every move is given
    // the enemies list and must see the whole herd in it.
    explicit Herd(int count) {
        container.Bind<Engine::NavMeshWorld>().FromInstance(world);
        container.Bind<Core::IConfigsService>().FromInstance(std::make_shared<CrawlerConfigs>());
        container.Initialize();
        // The resolver is set before the scene is created, so it is in place for every object made
        // in that scene.
        manager.SetRootResolver(&container);
        Engine::Scene* scene = manager.CreateScene("Herd");
        Engine::NavMeshBuilder builder;
        // Centre and half extents: the box covers -100 to 100 on x and z, and its top lies at y =
        // 0, the height the creatures are placed at.
        builder.AddBox({0, -0.5f, 0}, {100, 0.5f, 100});
        Engine::NavMeshBuildSettings settings;
        settings.cellSize = 0.5f;
        world->Add(builder.Build(settings));
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* object = scene->CreateGameObject("Crawler");
            // Rows three apart: nobody is near enough to step aside.
            object->GetTransform()->SetPosition({-90.0f, 0, -90.0f + 3.0f * static_cast<float>(i % 60)});
            auto* agent = object->AddComponent<Engine::NavMeshAgent>();
            auto* id = object->AddComponent<World::WorldObjectIdProvider>();
            id->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
            auto* flow = object->AddComponent<EnemyFlow>();
            // The id, the motion with its agent, the config id provider and the args are all set
            // before Init, which is followed at once by RunAsync.
            flow->SetIdProvider(id);
            auto* motion = object->AddComponent<CreatureMotion>();
            motion->SetAgent(agent);
            flow->SetMotion(motion);
            flow->SetConfigIdProvider(object->AddComponent<World::ConfigIdProvider>());
            flow->SetArgs({nullptr, nullptr, nullptr, "Crawler"});
            flow->Init(container);
            // Nobody awaits this task; the flow goes on as the loop is stepped.
            flow->RunAsync().Forget();
            creatures.push_back(motion);
            enemies.push_back(flow);
        }
        for (CreatureMotion* motion : creatures) {
            // Keeping the creature's own z makes the path a straight line along x, from -90 to 90.
            const glm::vec3 from = motion->GetTransform()->Position();
            moves.push_back(motion->MoveToTargetAsync({90.0f, 0, from.z}, enemies, 1.0f));
        }
        // Two frames run before the benchmark starts counting, so the first steps of the moves
        // stay out of the figures.
        loop.Step(2);
    }
    ~Herd() {
        // The moves are stopped first, then one more frame lets them wind down while the
        // creatures, the scene and the container still exist. Only after that is the resolver
        // taken away.
        for (CreatureMotion* motion : creatures)
            motion->StopMoveToTarget();
        loop.Step();
        manager.SetRootResolver(nullptr);
    }
};

void BM_CreatureMoves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Herd herd(count);
    // Made after the herd, so building the level and its first two frames are not counted.
    AllocationCounter counter;
    for (auto _ : state)
        herd.loop.Step();
    // One check is one creature in one frame, whatever the herd's size: 1,000 frames of 100
    // creatures give 100,000 checks.
    const double checks = static_cast<double>(state.iterations()) * count;
    // kIsRate divides by the measured seconds and kInvert turns the result over, leaving seconds /
    // (checks * 1e-9). For example, 100,000 checks in 0.02 s give 1e-4 / 0.02 = 0.005, inverted to
    // 200 ns.
    state.counters["ns_per_check"] = benchmark::Counter(checks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreatureMoves)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
