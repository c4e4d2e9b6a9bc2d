/*
 * Measures the heap traffic of running tweens by comparing a global counter before and after a
 * number of frames. The counter is fed by a sanitizer malloc hook or by a replaced operator new,
 * chosen at compile time. The fixture attaches the tween manager to its own player loop and fills
 * a scene with objects; Build starts two endless animations on each, and AllocationsOver steps the
 * loop and returns the growth of the counter. Both tests run some frames before they measure, so
 * start-up costs stay out of the result.
 */
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizer its allocator serves every new; count through its malloc hook instead of
// replacing operator new (a replacement would not pair with the sanitizer's other variants).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t) { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void OnFree(const volatile void*) {}
// The initializer installs the hooks during static initialization, before main runs any test.
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
} // namespace
#else
// Counts every allocation of this test program.
// NOTE: the replaced operators pair malloc with free; GCC cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace Engine;

namespace {

class TweenAllocationTest : public Tarnvale::Testing::TweenFixture {
protected:
    static constexpr int Count = 50;

    TweenAllocationTest() {
        PlayerLoop::SetCurrent(&loop);
        manager.Attach(loop);
        // Each object needs four tweens (one Move, two Scale, one To) and one sequence, so 50
        // objects need 200 and 50.
        manager.SetCapacity(4 * Count, Count);
        scene = scenes.CreateScene("Bench");
        for (int i = 0; i < Count; ++i)
            objects.push_back(scene->CreateGameObject("Item"));
    }
    ~TweenAllocationTest() override {
        // The loop is a member that dies right after this body, so the manager and the
        // current-loop pointer must let go of it first.
        manager.Detach();
        PlayerLoop::SetCurrent(nullptr);
    }

    void Build() {
        for (int i = 0; i < Count; ++i) {
            Transform* t = objects[i]->GetTransform();
            // The shared id lets a single Kill(this) reach the moves and the sequences together.
            Tweens::Move(t, glm::vec3(i, 1, 0), 0.5f).SetLoops(-1, LoopType::Yoyo).SetLink(objects[i]).SetId(this);
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::Scale(t, 1.2f, 0.1f))
                .Append(Tweens::Scale(t, 1.0f, 0.1f))
                .AppendCallback([this] { ++callbacks; })
                .Join(Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.3f))
                .SetLoops(-1, LoopType::Restart)
                .SetId(this);
        }
    }

    long AllocationsOver(int frames) {
        const long before = g_allocations.load();
        for (int i = 0; i < frames; ++i)
            loop.Step(1.0f / 60.0f);
        return g_allocations.load() - before;
    }

    PlayerLoop loop;
    SceneManager scenes;
    Scene* scene = nullptr;
    std::vector<GameObject*> objects;
    int callbacks = 0;
    float value = 0.0f;
};

TEST_F(TweenAllocationTest, RunningTweensAndSequencesAllocateNothingPerFrame) {
    const long probe = g_allocations.load();
    // The volatile pointer keeps the compiler from removing the new/delete pair. Without this
    // probe, a dead counter would let the zero check below pass.
    int* volatile counted = new int(1);
    delete counted;
    ASSERT_GT(g_allocations.load(), probe) << "the allocation counter is not counting";

    Build();
    AllocationsOver(10);
    EXPECT_EQ(AllocationsOver(200), 0);
    EXPECT_GT(callbacks, 0);
    // A sequence counts once and its nested tweens do not, so 50 moves and 50 sequences give 100.
    EXPECT_EQ(manager.ActiveCount(), 2 * Count);
}

TEST_F(TweenAllocationTest, RebuildingFromAWarmPoolAllocatesNothing) {
    Build();
    AllocationsOver(5);
    // The kill and the frame after it hand the first batch back, so the second Build can reuse its
    // storage.
    Tweens::Kill(this);
    AllocationsOver(1);
    const long before = g_allocations.load();
    Build();
    loop.Step(1.0f / 60.0f);
    Tweens::Kill(this);
    loop.Step(1.0f / 60.0f);
    EXPECT_EQ(g_allocations.load() - before, 0);
}

} // namespace
