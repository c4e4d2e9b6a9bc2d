#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

// Counts heap allocations while armed. Not under the sanitizers, which bring their own allocator.
#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// NOTE: the library's operator delete frees with free(), which matches the malloc above.

namespace {

using namespace Engine;

struct Busy : Component {
    Busy() { RequestUpdates(UpdateKind::Update | UpdateKind::FixedUpdate | UpdateKind::LateUpdate); }
    int frames = 0;
    void Update() override { ++frames; }
    void FixedUpdate() override { ++frames; }
    void LateUpdate() override { ++frames; }
};

TEST(FrameAllocation, RunningFramesAllocatesNothing) {
    SceneManager manager;
    Scene* scene = manager.CreateScene("S");
    for (int i = 0; i < 100; ++i) {
        GameObject* o = scene->CreateGameObject("O");
        o->AddComponent<Busy>();
        o->CreateChild("Quiet");
    }
    // Warm up: Starts run, lists reach their size.
    for (int i = 0; i < 3; ++i) {
        manager.TickFixedUpdate();
        manager.TickUpdate();
        manager.TickLateUpdate();
        manager.TickEndOfFrame();
    }
    // Disabling and enabling again reuses list capacity.
    scene->GetRootGameObjects()[0]->SetActive(false);
    manager.TickEndOfFrame();
    scene->GetRootGameObjects()[0]->SetActive(true);
    manager.TickEndOfFrame();

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 10; ++i) {
        manager.TickFixedUpdate();
        manager.TickUpdate();
        manager.TickLateUpdate();
        manager.TickEndOfFrame();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
#endif
