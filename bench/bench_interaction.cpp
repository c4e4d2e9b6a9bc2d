// Agents standing among interactables inside their trigger volumes: one agent with 24 interactables,
// and 100 agents with 4 each. One benchmark iteration is one fixed step of the loop (physics pairs,
// the trigger's stay walk and publishing, the agents' restarts).
// BM_TriggerStays pauses the agents, so the step is the walk and the publishing only: ns_per_stay
// and allocs_per_stay (operator new calls, 0 expected). BM_AgentRestarts runs them: every standing
// agent restarts one interaction per interactable per step: ns_per_restart.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/di/DiContainer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/agents/InteractionBase.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/interaction/triggers/InteractableTrigger.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale {
namespace {

namespace Interaction = Gameplay::Interaction;
using Testing::AllocationCounter;

// The least an agent has to answer: it reports that it never moves, so it counts as standing, and
// it has no weapon agent.
class BenchAgent final : public Interaction::InteractionBase, public Interaction::IPlayerInteractAgent {
public:
    bool IsMoving() const override { return false; }
    Engine::Transform* ConsumablesOutAnchor() const override { return GetTransform(); }
    World::IWeaponAgent* WeaponAgent() const override { return nullptr; }
};

// The loop, physics and container are declared before the manager and scene system, so they are
// still alive when those two are destroyed.
struct BenchLevel {
    // Used both as the frame time and as the fixed step, so that one Step of the loop carries one
    // fixed step.
    static constexpr float kStep = 0.02f;

    Testing::LoopStepper loop{kStep};
    std::shared_ptr<Engine::PhysicsScene> physics = std::make_shared<Engine::PhysicsScene>();
    Engine::DiContainer container;
    Engine::SceneManager manager;
    Engine::SceneLoopSystem sceneSystem{loop.Loop(), manager};
    Engine::Scene* scene = nullptr;
    std::vector<BenchAgent*> agents;

    BenchLevel(int agentCount, int perAgent) {
        loop->SetFixedDeltaTime(kStep);
        // Attaching to the loop is what makes the physics advance with each Step; nothing here
        // steps it directly.
        physics->Attach(loop.Loop());
        container.Bind<Engine::PhysicsScene>().FromInstance(physics);
        container.Initialize();
        manager.SetRootResolver(&container);
        scene = manager.CreateScene("Level");
        for (int a = 0; a < agentCount; ++a) {
            // Groups stand 50 apart while an agent's box is only 4 wide, so an agent meets its own
            // chests and no others, and the pairs number agents times perAgent.
            const float x = 50.0f * static_cast<float>(a);
            World::WorldObjectFlow* flow = MakeObject("Agent", x, 4.0f);
            auto* trigger = flow->GetGameObject()->AddComponent<Interaction::InteractableTrigger>();
            auto* agent = flow->GetGameObject()->AddComponent<BenchAgent>();
            agent->SetTrigger(trigger);
            agents.push_back(agent);
            for (int i = 0; i < perAgent; ++i) {
                // Chests shift by 0.05 and overlap one another. The last of 24 sits at x + 1.15
                // and ends at x + 1.4, still inside the agent's box, which reaches x + 2.
                World::WorldObjectFlow* item = MakeObject("Chest", x + 0.05f * static_cast<float>(i), 0.5f);
                item->GetGameObject()->AddComponent<Interaction::SimpleInteractable>();
                item->Init(container);
            }
            // The agent's flow is initialised last, once its trigger, agent component and chests
            // are all there. Only this flow is run; the chests are just initialised.
            flow->Init(container);
            flow->RunAsync().Forget();
        }
        loop.Step(3); // the pairs arrive and the buffers reach their size
    }
    // Takes the resolver away from the manager while the container still exists.
    ~BenchLevel() { manager.SetRootResolver(nullptr); }

    // Makes an object with a cubic trigger volume, a fresh id and a flow. The flow comes back
    // uninitialised, so the caller can add its components first and must then call Init itself.
    World::WorldObjectFlow* MakeObject(const std::string& name, float x, float size) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(glm::vec3(x, 0, 0));
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(glm::vec3(size));
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        // Each object gets its own new Guid, so chests with the same name still have different
        // ids.
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* flow = object->AddComponent<World::WorldObjectFlow>();
        flow->SetIdProvider(provider);
        return flow;
    }
};

void BM_TriggerStays(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    const int perAgent = static_cast<int>(state.range(1));
    BenchLevel level(agents, perAgent);
    for (auto* agent : level.agents)
        agent->SetIsPaused(true);
    // Two steps after pausing let the change take effect before counting starts.
    level.loop.Step(2);
    // Created after the level, the pause and the settling steps, so none of their allocations are
    // counted.
    AllocationCounter counter;
    for (auto _ : state)
        level.loop.Step(1);
    // One stay is one agent and chest pair in one step: 24 per step for {1, 24} and 400 for {100,
    // 4}.
    const double stays = static_cast<double>(state.iterations()) * agents * perAgent;
    // Inverted rate, that is seconds / (stays * 1e-9). For example, 1,000 steps of 400 stays make
    // 4e-4, and a run of 0.04 s gives 4e-4 / 0.04 = 0.01, inverted to 100 ns. The physics part of
    // the step is in that time too.
    state.counters["ns_per_stay"] = benchmark::Counter(stays * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_stay"] = static_cast<double>(counter.Count()) / stays;
}
BENCHMARK(BM_TriggerStays)->Args({1, 24})->Args({100, 4})->Unit(benchmark::kMicrosecond);

// The agents are left unpaused here, so the time holds the stay walk and publishing as well as the
// restarts.
void BM_AgentRestarts(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    const int perAgent = static_cast<int>(state.range(1));
    BenchLevel level(agents, perAgent);
    for (auto _ : state)
        level.loop.Step(1);
    // Counts one restart per pair and step by calculation; nothing here observes the restarts
    // themselves.
    const double restarts = static_cast<double>(state.iterations()) * agents * perAgent;
    state.counters["ns_per_restart"] =
        benchmark::Counter(restarts * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The same sizes as BM_TriggerStays, so the difference between the two at equal arguments
// approximates what the agents add.
BENCHMARK(BM_AgentRestarts)->Args({1, 24})->Args({100, 4})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarnvale

BENCHMARK_MAIN();
