// The hit-test providers on a level of 200 attack targets (small spheres on layer 13) among 2,000
// static boxes (a quarter on "Walls", a quarter on the attack layer without a target, the rest on
// Default). Each iteration runs one query from each of 200 shooters walking among them, sorted by
// distance as the weapons ask. Counters: ns_per_query and allocs_per_query (operator new calls,
// 0 expected) for the sphere, radial, line and ray queries.
#include <chrono>
#include <cmath>
#include <memory>
#include <typeindex>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/hits/LineCastProvider.h"
#include "game/interaction/hits/RadialCastProvider.h"
#include "game/interaction/hits/RaycastProvider.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

using namespace Engine;
using namespace Tarnvale::Gameplay::Interaction;
using Tarnvale::Testing::AllocationCounter;

namespace {

constexpr int kTargets = 200;
constexpr int kStatics = 2000;
constexpr int kShooters = 200;
constexpr int kAttack = PhysicsLayers::Attack;

// An empty marker: the templated queries ask for this type, which tells the 200 spheres from the
// boxes that share their layer.
class Target : public Component {};

// The smallest resolver the scene can run on: it knows the physics scene and nothing else.
class PhysicsOnly : public IResolver {
public:
    explicit PhysicsOnly(std::shared_ptr<PhysicsScene> physics) : _physics(std::move(physics)) {}
    // Built on TryResolveUntyped so both agree on what is bound; they differ only for an unknown
    // type, where this one throws and the other returns null.
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        if (auto found = TryResolveUntyped(type))
            return found;
        throw KeyNotFoundException("nothing bound");
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        // The pointer loses its type on return, so the caller has to cast it back to PhysicsScene,
        // the type it asked for.
        return type == typeid(PhysicsScene) ? _physics : nullptr;
    }

private:
    std::shared_ptr<PhysicsScene> _physics;
};

// The physics scene comes first because the resolver and the four providers are built from it.
// Destruction runs backwards, so the scene manager goes before the resolver it points to.
struct Level {
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    PhysicsOnly resolver{physics};
    SceneManager scenes;
    Scene* scene = nullptr;
    std::vector<Transform*> shooters;
    SphereCastProvider sphere{*physics};
    RadialCastProvider radial{*physics};
    LineCastProvider line{*physics};
    // This provider gets its layers as a mask at construction, while the other three are passed
    // the layer index kAttack with each query.
    RaycastProvider ray{*physics, 100.0f, PhysicsLayers::Mask(PhysicsLayers::Walls)};
    // Running sum of hits over all queries, the warm-up included.
    long found = 0;

    Level() {
        scenes.SetRootResolver(&resolver);
        scene = scenes.CreateScene("Hits");
        // The fixed seed gives the same layout in every run and for all four benchmarks, so their
        // figures can be compared.
        uint32_t seed = 12345;
        // The multiplication wraps at 32 bits by design. The upper 24 bits, which a float holds
        // exactly, become a fraction from 0 up to but not including 1, then shift to be centred on
        // zero. With a range of 120, a fraction of 0 gives -60, 0.5 gives 0, and 60 is never
        // reached.
        auto random = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return (float(seed >> 8) / float(1u << 24) - 0.5f) * range;
        };
        for (int i = 0; i < kStatics; ++i) {
            GameObject* object = scene->CreateGameObject("Static");
            // The remainder picks the layer: 0 is Walls, 1 is the attack layer, 2 and 3 are
            // Default, which makes 500, 500 and 1,000 boxes.
            object->SetLayer(i % 4 == 0 ? PhysicsLayers::Walls : (i % 4 == 1 ? kAttack : PhysicsLayers::Default));
            // Values in braces are evaluated left to right, so x is drawn before z on every
            // compiler and the layout stays repeatable.
            object->GetTransform()->SetPosition({random(120.0f), 1.0f, random(120.0f)});
            // random(2) lies between -1 and 1, so its absolute value makes each side 1 to 2 long.
            object->AddComponent<BoxCollider>()->SetSize({1.0f + std::abs(random(2.0f)), 2.0f, 1.0f + std::abs(random(2.0f))});
        }
        for (int i = 0; i < kTargets; ++i) {
            GameObject* object = scene->CreateGameObject("Target");
            object->SetLayer(kAttack);
            object->GetTransform()->SetPosition({random(120.0f), 0.5f, random(120.0f)});
            object->AddComponent<SphereCollider>()->SetRadius(0.5f);
            object->AddComponent<Target>();
        }
        // Shooters get no collider, so they add nothing for the queries to hit.
        for (int i = 0; i < kShooters; ++i) {
            GameObject* object = scene->CreateGameObject("Shooter");
            object->GetTransform()->SetPosition({random(120.0f), 1.0f, random(120.0f)});
            // The yaw falls between -180 and 180 degrees; the sphere query ignores it, as it takes
            // the position alone.
            object->GetTransform()->SetRotation(Rotation::Euler(0.0f, random(360.0f), 0.0f));
            shooters.push_back(object->GetTransform());
        }
        // No loop steps the physics here, so the placed transforms are pushed to it by hand before
        // the first query.
        physics->SyncTransforms();
    }
};

enum class Query { Sphere, Radial, Line, Ray };

// Runs one query per shooter and adds the number of hits to the level's sum, so the results are
// used.
void RunQueries(Level& level, Query query) {
    for (Transform* shooter : level.shooters) {
        const glm::vec3 origin = shooter->Position();
        switch (query) {
        case Query::Sphere:
            level.found += long(level.sphere.CalcHits<Target>(origin, 8.0f, kAttack, true).size());
            break;
        case Query::Radial:
            level.found += long(level.radial.CalcHits<Target>(origin, shooter->Forward(), 8.0f, 90.0f, kAttack, true).size());
            break;
        case Query::Line:
            level.found += long(level.line.CalcHits<Target>(*shooter, 4.0f, 1.0f, kAttack, true).size());
            break;
        case Query::Ray:
            level.found += long(level.ray.CalcHits(origin, shooter->Forward()).size());
            break;
        }
    }
}

void MeasureQueries(benchmark::State& state, Query query) {
    Level level;
    // An untimed pass lets buffers grow before anything is counted. Its hits do go into
    // level.found.
    RunQueries(level, query);
    int64_t queries = 0;
    uint64_t allocs = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Counted around the queries only: the benchmark's own loop may allocate.
        const AllocationCounter allocations;
        const auto start = std::chrono::steady_clock::now();
        RunQueries(level, query);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocs += allocations.Count();
        queries += kShooters;
    }
    // Makes the sum count as used, so the compiler cannot drop the work that produced it.
    benchmark::DoNotOptimize(level.found);
    // One iteration is 200 queries, so the library's own time per iteration is 200 times this
    // scale. Ten iterations taking 0.001 s in all give 0.001 / 2,000 * 1e9 = 500 ns.
    state.counters["ns_per_query"] = seconds / double(queries) * 1e9;
    state.counters["allocs_per_query"] = double(allocs) / double(queries);
    // The extra kShooters stands for the warm-up pass, whose hits are in the sum but whose queries
    // are not in the count: after ten iterations the divisor is 2,200.
    state.counters["hits_per_query"] = double(level.found) / double(queries + kShooters);
}
void BM_SphereQuery(benchmark::State& state) { MeasureQueries(state, Query::Sphere); }
void BM_RadialQuery(benchmark::State& state) { MeasureQueries(state, Query::Radial); }
void BM_LineQuery(benchmark::State& state) { MeasureQueries(state, Query::Line); }
void BM_RayQuery(benchmark::State& state) { MeasureQueries(state, Query::Ray); }
BENCHMARK(BM_SphereQuery);
BENCHMARK(BM_RadialQuery);
BENCHMARK(BM_LineQuery);
BENCHMARK(BM_RayQuery);

} // namespace

BENCHMARK_MAIN();
