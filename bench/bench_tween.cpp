// 1,400 running tweens and 1,400 sequences (the game's pool capacity) stepped frame by frame.
// Reports the time per frame and allocs_per_frame (operator new calls while frames run after a
// warm-up; must be 0).
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/async/PlayerLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<long> g_allocations{0};
}

// NOTE: the replaced operators pair malloc with free; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Engine;

constexpr int Capacity = 1400;
constexpr int Frames = 1000;

void BM_TweenFrames(benchmark::State& state) {
    PlayerLoop loop;
    PlayerLoop::SetCurrent(&loop);
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    // Each sequence holds two tweeners and a callback; they come from the tweeners pool too.
    manager.SetCapacity(Capacity + 3 * Capacity, Capacity);
    manager.Attach(loop);
    SceneManager scenes;
    Scene* scene = scenes.CreateScene("Bench");
    std::vector<GameObject*> objects;
    std::vector<float> values(Capacity, 0.0f);
    long callbacks = 0;
    for (int i = 0; i < Capacity; ++i) {
        GameObject* object = scene->CreateGameObject("Item");
        objects.push_back(object);
        Transform* t = object->GetTransform();
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(i % 2 ? Ease::InFlash : Ease::OutBack)
            .SetLink(object);
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::LocalMove(t, glm::vec3(i, 1, 0), 0.2f))
            .Append(Tweens::Scale(t, 1.2f, 0.1f))
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1, LoopType::Restart)
            .SetLink(object);
    }
    for (int i = 0; i < 60; ++i)
        loop.Step(1.0f / 60.0f);

    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
        ++frames;
    }
    const long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["tweens"] = manager.ActiveCount();
    state.counters["callbacks"] = static_cast<double>(callbacks);
    manager.Detach();
    TweenManager::SetCurrent(nullptr);
    PlayerLoop::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenFrames)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
