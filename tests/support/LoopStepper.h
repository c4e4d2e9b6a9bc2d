#pragma once

#include <utility>

#include "engine/async/PlayerLoop.h"
#include "engine/async/PlayerLoopDriver.h"

namespace Tarnvale::Testing {

/// A frame loop of its own, made current while the stepper lives, stepped explicitly at a fixed frame
/// time: `LoopStepper loop; StartAsync(); loop.Step(3);`.
class LoopStepper {
public:
    static constexpr float kDefaultFrameTime = 0.1f;

    explicit LoopStepper(float frameTime = kDefaultFrameTime) : _driver(_loop, frameTime) {}

    Engine::PlayerLoop& Loop() noexcept { return _loop; }
    Engine::PlayerLoop* operator->() noexcept { return &_loop; }

    /// Runs `frames` frames.
    void Step(int frames = 1) { _driver.Step(frames); }

    /// Runs frames until `condition()` holds (tested before each frame), at most `maxFrames`.
    template <typename Condition>
    bool StepUntil(Condition&& condition, int maxFrames = 1000) {
        return _driver.StepUntil(std::forward<Condition>(condition), maxFrames);
    }

private:
    Engine::PlayerLoop _loop;
    Engine::PlayerLoopDriver _driver;
};

} // namespace Tarnvale::Testing
