#pragma once

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace Tarnvale::Testing {

/// A tween manager made current for the test, stepped by hand.
class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() { _previous = Engine::TweenManager::SetCurrent(&manager); }
    ~TweenFixture() override { Engine::TweenManager::SetCurrent(_previous); }

    /// `frames` Normal updates of `dt` seconds (scaled and unscaled alike).
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            manager.Update(Engine::UpdateType::Normal, dt, dt);
    }

    Engine::TweenManager manager;

private:
    Engine::TweenManager* _previous = nullptr;
};

} // namespace Tarnvale::Testing
