/*
 * Checks the colour flash of a world object's visual, which drives the emission of its skin
 * renderers through tweens and puts the starting colours back at the end. FlashFixture installs
 * its own TweenManager as the current one, attaches it to the loop and builds the renderers; a
 * test then starts flashes, steps the loop and reads emissions and active tween counts. The cases
 * cover overlapping, cancelled, killed and orphaned flashes, and the limits on pool growth and
 * allocation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/TweenManager.h"
#include "game/interaction/visuals/WorldObjectComponentVisual.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/support/CountingNew.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::WorldObjectComponentVisual;

constexpr int kTweenCapacity = 1400;

/// A visual whose skin is the renderers the test gives it.
class TestVisual : public WorldObjectComponentVisual {
public:
    using WorldObjectComponentVisual::PrepareColorState;
    // Holds plain pointers to components of scene objects. A destroyed renderer is not removed
    // from here.
    std::vector<Engine::MeshRenderer*> skin;

protected:
    // The span views the vector's storage, so skin must not grow while a caller still uses it.
    std::span<Engine::MeshRenderer* const> GetSkinRenderers() override { return skin; }
};

/// A world object with `count` skin renderers (emission i/100 red) and the game's tween pools.
struct FlashFixture : WorldFixture {
    Engine::TweenManager tweens;
    Engine::TweenManager* previous = nullptr;
    JournalFlow* flow = MakeFlow("Target");
    TestVisual* visual = flow->GetGameObject()->AddComponent<TestVisual>();

    explicit FlashFixture(int count = 1) {
        // The current manager is global, so the old one is kept for the destructor to put back.
        previous = Engine::TweenManager::SetCurrent(&tweens);
        tweens.SetCapacity(kTweenCapacity, kTweenCapacity);
        tweens.Attach(loop.Loop());
        for (int i = 0; i < count; ++i) {
            auto* renderer = flow->GetGameObject()->CreateChild("Skin" + std::to_string(i))->AddComponent<Engine::MeshRenderer>();
            // Renderers get different colours, such as 0.00 red for the first and 0.01 for the
            // second, so mixing up their remembered colours would show.
            renderer->SetEmission(Initial(i));
            visual->skin.push_back(renderer);
        }
        flow->Init(container);
    }
    ~FlashFixture() {
        // The body runs before the members and the scene are destroyed, so the tweens are killed
        // while the renderers they write to still exist.
        tweens.KillAll();
        tweens.Detach();
        Engine::TweenManager::SetCurrent(previous);
    }
    static Engine::Color Initial(int i) { return Engine::Color(static_cast<float>(i) / 100.0f, 0.0f, 0.0f, 1.0f); }
    Engine::Color Emission(int i = 0) const { return visual->skin[static_cast<size_t>(i)]->Emission(); }
    bool Flash(Engine::CancellationToken ct = {}) { return visual->ChangeColorState(0.5f, 0.5f, Engine::Ease::InSine, ct); }
};

TEST(WorldObjectVisual, ASecondFlashOverlapsTheFirstAndBothEndOnTheColourBeforeTheFirst) {
    FlashFixture f(2);
    ASSERT_TRUE(f.Flash());
    f.loop.Step(3);
    // The second renderer starts with no green, so green above zero can come only from the flash.
    const Engine::Color midway = f.Emission(1);
    EXPECT_GT(midway.g, 0.0f) << "on its way to white";

    ASSERT_TRUE(f.Flash());
    // Two renderers with two overlapping flashes make four tweens.
    EXPECT_EQ(f.tweens.ActiveCount(), 4) << "the first flash is linked to the objects, not targeted: it runs on";
    // The first flash has now had 3 + 8 = 11 steps, the second only 8.
    f.loop.Step(8);
    EXPECT_EQ(f.tweens.ActiveCount(), 2) << "the first has ended";
    EXPECT_NE(f.Emission(1), FlashFixture::Initial(1)) << "the second still drives the emission";
    f.loop.Step(5);
    EXPECT_EQ(f.tweens.ActiveCount(), 0);
    EXPECT_EQ(f.Emission(0), FlashFixture::Initial(0));
    EXPECT_EQ(f.Emission(1), FlashFixture::Initial(1)) << "not the mid-flash colour the second started from";
}

TEST(WorldObjectVisual, AKilledFlashPutsTheColourBackAtOnce) {
    FlashFixture f;
    // Changed after Init, so the test also shows that the colour to restore is not taken at Init.
    f.visual->skin[0]->SetEmission(Engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    Engine::CancellationTokenSource cts;
    ASSERT_TRUE(f.Flash(cts.Token()));
    f.loop.Step(3);
    ASSERT_NE(f.Emission(), Engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
    cts.Cancel();
    // No step lies between the cancel and this check, so the colour must be back by the time
    // Cancel returns.
    EXPECT_EQ(f.Emission(), Engine::Color(0.2f, 0.3f, 0.4f, 1.0f));
}

TEST(WorldObjectVisual, AFlashKillsTheTweensTargetingTheRenderersObjectFirst) {
    FlashFixture f;
    Engine::GameObject* skin = f.visual->skin[0]->GetGameObject();
    float other = 0.0f;
    // This tween names the object as its target, which is what the flash looks for. The flash's
    // own tweens are not targeted, so one stays active while IsTweening reports none.
    Engine::Tweens::To([&other] { return other; }, [&other](float v) { other = v; }, 1.0f, 1.0f).SetTarget(skin);
    ASSERT_TRUE(f.Flash());
    EXPECT_FALSE(Engine::Tweens::IsTweening(skin));
    EXPECT_EQ(f.tweens.ActiveCount(), 1);
}

TEST(WorldObjectVisual, NothingToFlashReturnsFalse) {
    FlashFixture f(0);
    EXPECT_FALSE(f.Flash());
    EXPECT_EQ(f.tweens.ActiveCount(), 0);
}

TEST(WorldObjectVisual, AFlashDiesWithItsRenderersObject) {
    FlashFixture f;
    ASSERT_TRUE(f.Flash());
    Engine::GameObject::Destroy(f.visual->skin[0]->GetGameObject());
    f.loop.Step(2);
    // Only the tween count is read, because skin still holds the pointer to the destroyed object's
    // renderer.
    EXPECT_EQ(f.tweens.ActiveCount(), 0);
}

TEST(WorldObjectVisual, FiftyRenderersFlashedTenTimesInARowEndOnTheirColoursWithinTheTweenCapacity) {
    FlashFixture f(50);
    // Each flash starts one step after the last, so up to 50 * 10 = 500 can overlap, below the
    // capacity of 1400.
    for (int flash = 0; flash < 10; ++flash) {
        ASSERT_TRUE(f.Flash());
        f.loop.Step();
    }
    f.loop.Step(12);
    EXPECT_EQ(f.tweens.ActiveCount(), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(f.Emission(i), FlashFixture::Initial(i)) << i;
    EXPECT_EQ(f.tweens.TweenersCapacity(), kTweenCapacity) << "the pools never grew";
    EXPECT_EQ(f.tweens.SequencesCapacity(), kTweenCapacity);
}

TEST(WorldObjectVisual, ClearForgetsTheRememberedColours) {
    FlashFixture f;
    ASSERT_TRUE(f.Flash());
    f.loop.Step(12);
    // Initial(0) is what the first flash remembered. Ending on blue shows that Clear dropped it
    // and the next flash took the colour anew.
    f.visual->skin[0]->SetEmission(Engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    f.flow->Clear();
    f.flow->Init(f.container);
    ASSERT_TRUE(f.Flash());
    f.loop.Step(12);
    EXPECT_EQ(f.Emission(), Engine::Color(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(WorldObjectVisual, FlashesHandedBackAreKilledDirectlyAndAPreparedVisualFlashesWithoutAllocating) {
    FlashFixture f(2);
    // The tween pools fill their entries on first use, not the visual: warm them with another.
    FlashFixture warm(2);
    // Building warm made its manager the current one. Switching back lets the warming flashes fill
    // the pools of f, which are the ones measured. At the end warm is destroyed first and restores
    // f's manager, then f restores the one before it.
    Engine::TweenManager::SetCurrent(&f.tweens);
    std::vector<Engine::Tween> warming;
    ASSERT_TRUE(warm.visual->ChangeColorState(0.5f, 0.5f, Engine::Ease::InSine, warming));
    for (Engine::Tween& flash : warming)
        flash.Kill();
    f.loop.Step();
    std::vector<Engine::Tween> started;
    // Room is reserved up front so that adding the two handles does not allocate inside the
    // counted part.
    started.reserve(4);
    f.visual->PrepareColorState();
    // Counting starts after PrepareColorState, so what the preparation allocates is left out.
    const AllocationCounter allocations;
    ASSERT_TRUE(f.visual->ChangeColorState(0.5f, 0.5f, Engine::Ease::InSine, started));
    EXPECT_EQ(allocations.Count(), 0u);
    ASSERT_EQ(started.size(), 2u);
    f.loop.Step(3);
    ASSERT_NE(f.Emission(1), FlashFixture::Initial(1));
    for (Engine::Tween& flash : started)
        flash.Kill();
    EXPECT_EQ(f.Emission(0), FlashFixture::Initial(0)) << "a kill puts the colour back at once";
    EXPECT_EQ(f.Emission(1), FlashFixture::Initial(1));
}

} // namespace
} // namespace Tarnvale::Testing
