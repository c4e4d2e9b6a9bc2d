/*
 * Walks a player by a held drag and then by a key, and expects no allocation in either stretch of
 * 60 frames. Input, joystick view, presenter and tweens run together on one loop, and each stretch
 * is warmed up before counting.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/world/IUpgradeLevelSource.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

TEST(PlayerPerFrame, SamplingDrawingAndMotionAllocateNothingAfterWarmUp) {
    PlayerLevel level;
    Engine::TweenManager tweens;
    // The test's own manager becomes the current one; the previous one is put back at the end.
    Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&tweens);
    tweens.Attach(level.loop.Loop());

    Engine::GameObject* area = level.scene->CreateGameObject("Joystick");
    auto* view = area->AddComponent<Ui::PlayerInputView>();
    auto* root = area->CreateChild("Root")->AddComponent<Engine::RectTransform>();
    auto* ring = root->GetGameObject()->CreateChild("Ring")->AddComponent<Engine::Image>();
    auto* knob = root->GetGameObject()->CreateChild("Knob")->AddComponent<Engine::Image>();
    view->Set(root, ring, knob, 0.25f);
    PlayerInputPresenter presenter(*view, *level.input);
    presenter.Init();
    presenter.RunAsync().Forget();
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});

    level.events.ProcessPointer(0, {100, 100}, true);
    level.loop.Step(2);
    level.events.ProcessPointer(0, {100, 180}, true);
    level.loop.Step(30);
    ASSERT_TRUE(player->Motion()->IsMoving().Value());

    Tarnvale::Testing::AllocationCounter counter;
    for (int i = 0; i < 60; ++i) {
        // The pointer moves one pixel a frame, so each frame has a new value to sample and draw.
        level.events.ProcessPointer(0, {100.0f + float(i), 180}, true);
        level.loop.Step();
    }
    // Read before the release, which keeps the fade out of the walking count.
    const auto walking = counter.Count();
    level.events.ProcessPointer(0, {160, 180}, false);
    level.loop.Step(30); // the fade
    level.keys.SetKey("D", true);
    level.loop.Step(2); // the walk starts again: a change, not a frame's work
    // Drops what the fade and the start of the key walk allocated.
    counter.Restart();
    level.loop.Step(60);
    const auto keys = counter.Count();
    level.keys.SetKey("D", false);
    if (Tarnvale::Testing::AllocationCounter::IsCounting()) {
        EXPECT_EQ(walking, 0u) << "a held drag: sampling, drawing, the fixed-step walk";
        EXPECT_EQ(keys, 0u) << "keys: sampling and the walk";
    }
    // The presenter goes first, while the view and the tweens it uses still exist.
    presenter.Dispose();
    level.loop.Step();
    tweens.Detach();
    Engine::TweenManager::SetCurrent(previous);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing
