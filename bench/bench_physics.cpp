// 200 moving agent capsules among 2,000 static boxes and 100 trigger volumes. Each fixed step moves
// every agent, runs one overlap sphere (24-entry buffer, attack layer) and one ray-cast all (64 hits,
// "Walls" layer) per agent, then the trigger update. Counters: allocs_per_step (operator new calls,
// 0 expected) and bullet_allocs_per_step (the collision library's own allocator, 0 expected).
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Engine;
using Tarnvale::Testing::AllocationCounter;

namespace {

constexpr int kAgents = 200;
constexpr int kStatics = 2000;
constexpr int kTriggers = 100;
constexpr int kWallsLayer = 9;
constexpr int kAttackLayer = 13;
constexpr float kFixedStep = 0.02f;

std::atomic<uint64_t> g_bulletAllocs{0};
void* CountingBulletAlloc(size_t size) {
    g_bulletAllocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Releases what CountingBulletAlloc took from malloc, so the two must be changed together.
void BulletFree(void* block) { std::free(block); }
// Installed before the first collision object exists, so every block goes through the same pair.
const bool g_bulletCounting = (btAlignedAllocSetCustom(CountingBulletAlloc, BulletFree), true);

struct Level {
    PhysicsWorld world;
    std::vector<ColliderId> agents;
    // Both result buffers are reused by one agent after another, so the queries need no storage of
    // their own. Each query may overwrite the last results, and only the counts are kept.
    std::array<ColliderId, 24> overlap{};
    std::array<RaycastHit, 64> hits{};
    float time = 0.0f;
    long found = 0;

    Level() {
        uint32_t seed = 12345;
        // A small generator with a fixed seed, so repeated runs of a build get the same level. The
        // seed wraps at 32 bits, its upper 24 bits become a fraction from 0 up to but not
        // including 1, and the result is centred on zero: a range of 200 gives -100 up to 100.
        auto random = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return (float(seed >> 8) / float(1u << 24) - 0.5f) * range;
        };
        ColliderDesc desc;
        for (int i = 0; i < kStatics; ++i) {
            desc.shape = ShapeDesc::Box(glm::vec3(1.0f + std::abs(random(2.0f)), 2.0f, 1.0f + std::abs(random(2.0f))));
            desc.pose.position = glm::vec3(random(200.0f), 1.0f, random(200.0f));
            // Of the 2,000 boxes, 500 go to the walls layer, 500 to the attack layer and 1,000 to
            // layer 0.
            desc.layer = i % 4 == 0 ? kWallsLayer : (i % 4 == 1 ? kAttackLayer : 0);
            world.AddCollider(desc);
        }
        // The same description is reused for all three groups, so each group must reset the fields
        // that the one before it changed.
        desc.isTrigger = true;
        desc.layer = 0;
        for (int i = 0; i < kTriggers; ++i) {
            desc.shape = ShapeDesc::Sphere(3.0f);
            desc.pose.position = glm::vec3(random(200.0f), 1.0f, random(200.0f));
            world.AddCollider(desc);
        }
        // Without this reset the agents would be added as triggers too.
        desc.isTrigger = false;
        desc.layer = kAttackLayer;
        desc.shape = ShapeDesc::Capsule(0.5f, 2.0f, glm::vec3(0, 1, 0));
        for (int i = 0; i < kAgents; ++i) {
            desc.pose.position = glm::vec3(random(200.0f), 0.0f, random(200.0f));
            agents.push_back(world.AddCollider(desc));
        }
    }

    void FixedStep() {
        time += kFixedStep;
        for (size_t i = 0; i < agents.size(); ++i) {
            Pose pose = world.GetPose(agents[i]);
            // Each agent is one radian ahead of the one before it. At 3 units a second, turning
            // half a radian a second, it walks a circle with a radius of about 6, moving 0.06
            // units a step.
            const float a = time * 0.5f + float(i);
            pose.position += glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (3.0f * kFixedStep);
            world.SetPose(agents[i], pose);
            const glm::vec3 eye = pose.position + glm::vec3(0, 1, 0);
            found += world.OverlapSphere(eye, 5.0f, 1u << kAttackLayer, overlap, QueryTriggerInteraction::Collide);
            // Sine and cosine are swapped compared with the movement, so the ray has unit length
            // but usually does not point along the agent's path.
            found += world.RaycastAll(eye, glm::vec3(std::sin(a), 0.0f, std::cos(a)), 100.0f, 1u << kWallsLayer, hits);
        }
        // Runs once, after every agent has its new pose, so the trigger pairs reflect a single
        // moment.
        world.UpdateTriggers();
    }
};

void BM_PhysicsFixedStep(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 20; ++i)
        level.FixedStep();
    AllocationCounter allocations;
    const uint64_t bulletStart = g_bulletAllocs.load();
    int64_t steps = 0;
    for (auto _ : state) {
        level.FixedStep();
        ++steps;
    }
    benchmark::DoNotOptimize(level.found);
    state.counters["allocs_per_step"] = double(allocations.Count()) / double(steps);
    state.counters["bullet_allocs_per_step"] = double(g_bulletAllocs.load() - bulletStart) / double(steps);
    state.counters["trigger_pairs"] = double(level.world.EnteredPairCount());
    // The hit total also includes the 20 warm-up steps, so they belong in the divisor: after 100
    // measured steps it is divided by 120.
    state.counters["hits_per_step"] = double(level.found) / double(steps + 20);
}
BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
