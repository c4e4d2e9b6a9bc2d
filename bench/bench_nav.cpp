// 200 navigation agents on a 100 x 100 floor with 60 obstacles re-plan to a target that circles the
// level, every frame, then walk one frame. Counters: allocs_per_frame (operator new calls, 0
// expected), detour_allocs_per_frame (the navigation library's allocator), build_ms (one bake).
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include <DetourAlloc.h>
#include <benchmark/benchmark.h>

#include "engine/core/Resolver.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Engine;
using Tarnvale::Testing::AllocationCounter;

namespace {

constexpr int kAgents = 200;
constexpr float kFrameTime = 1.0f / 60.0f;

std::atomic<uint64_t> g_detourAllocs{0};
void* CountingDetourAlloc(size_t size, dtAllocHint) {
    // Relaxed order is enough because the total stands alone and publishes no other memory.
    g_detourAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// The comma expression installs the hook during static initialization, before main, so the bake
// and the queries all pass through it. The hook allocates with malloc, which is why free is the
// matching release.
const bool g_detourCounting = (dtAllocSetCustom(CountingDetourAlloc, std::free), true);

// Both lookups answer a request for NavMeshWorld with the one shared world and any other type with
// null.
class WorldResolver : public IResolver {
public:
    std::shared_ptr<NavMeshWorld> world = std::make_shared<NavMeshWorld>();
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override { return TryResolveUntyped(type); }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        return type == typeid(NavMeshWorld) ? world : nullptr;
    }
};

struct Crowd {
    // Declared before the manager so that it is destroyed after it, because the manager is handed
    // this resolver's address.
    WorldResolver resolver;
    SceneManager manager;
    std::vector<NavMeshAgent*> agents;
    float time = 0.0f;
    double buildMs = 0.0;

    Crowd() {
        NavMeshBuilder builder;
        builder.AddBox(glm::vec3(0, -0.5f, 0), glm::vec3(50, 0.5f, 50));
        for (int i = 0; i < 60; ++i) {
            // The factors 37 and 53 share no divisor with 90, so all 60 boxes get a different x
            // and a different z without a random source. Box 1 lands at (-8, 8) and box 2 at (29,
            // -29).
            const float x = float((i * 37) % 90) - 45.0f;
            const float z = float((i * 53) % 90) - 45.0f;
            builder.AddBox(glm::vec3(x, 1, z), glm::vec3(1.5f, 1, 1.5f), glm::quat(1, 0, 0, 0), NavMeshAreas::NotWalkable);
        }
        // The time covers the bake and its registration with the world, not the gathering of boxes
        // above.
        const auto start = std::chrono::steady_clock::now();
        resolver.world->Add(builder.Build(NavMeshBuildSettings{}));
        buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        manager.SetRootResolver(&resolver);
        Scene* scene = manager.CreateScene("Level");
        for (int i = 0; i < kAgents; ++i) {
            GameObject* object = scene->CreateGameObject("Agent");
            // Rows of 20, four units apart: agent 0 starts at (-40, -20) and agent 199 at (36,
            // 16).
            object->GetTransform()->SetPosition(glm::vec3(float(i % 20) * 4.0f - 40.0f, 0, float(i / 20) * 4.0f - 20.0f));
            agents.push_back(object->AddComponent<NavMeshAgent>());
        }
    }

    void Frame() {
        time += kFrameTime;
        // At 0.3 radians a second on a radius of 35 the target shifts about 0.175 units a frame,
        // so successive requests differ.
        const glm::vec3 target(std::cos(time * 0.3f) * 35.0f, 0.0f, std::sin(time * 0.3f) * 35.0f);
        for (NavMeshAgent* agent : agents) {
            // A few start inside obstacles; asking those for a path only logs a warning.
            if (agent->IsOnNavMesh())
                agent->SetDestination(target);
            agent->Tick(kFrameTime);
        }
    }
};

void BM_NavReplanEveryFrame(benchmark::State& state) {
    Crowd crowd;
    // These frames let buffers that grow on first use do so before counting starts.
    for (int i = 0; i < 10; ++i)
        crowd.Frame();
    AllocationCounter allocations;
    const uint64_t detourStart = g_detourAllocs.load();
    int64_t frames = 0;
    for (auto _ : state) {
        crowd.Frame();
        ++frames;
    }
    int onMesh = 0;
    for (NavMeshAgent* agent : crowd.agents)
        onMesh += agent->IsOnNavMesh() ? 1 : 0;
    // The right side is evaluated before the map entry is made, so the entry's own allocation
    // stays out of the count.
    state.counters["allocs_per_frame"] = double(allocations.Count()) / double(frames);
    state.counters["detour_allocs_per_frame"] = double(g_detourAllocs.load() - detourStart) / double(frames);
    state.counters["agents_on_mesh"] = onMesh;
    state.counters["build_ms"] = crowd.buildMs;
}
BENCHMARK(BM_NavReplanEveryFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
