#pragma once

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"

namespace Engine {

/// Drives a loop headless at a fixed frame time. While it lives its loop is PlayerLoop::Current();
/// destroying it restores the loop that was current before.
class PlayerLoopDriver {
public:
    /// `frameTime` > 0 (seconds per frame), else ArgumentOutOfRangeException.
    PlayerLoopDriver(PlayerLoop& loop, float frameTime);
    ~PlayerLoopDriver();
    PlayerLoopDriver(const PlayerLoopDriver&) = delete;
    PlayerLoopDriver& operator=(const PlayerLoopDriver&) = delete;

    PlayerLoop& Loop() const noexcept { return _loop; }
    float FrameTime() const noexcept { return _frameTime; }

    /// Runs `frames` frames.
    void Step(int frames = 1);

    /// Runs frames until `condition()` holds, testing it before each frame; at most `maxFrames` frames.
    /// Returns whether the condition held.
    template <typename Condition>
    bool StepUntil(Condition&& condition, int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition())
                return true;
            _loop.Step(_frameTime);
        }
        return static_cast<bool>(condition());
    }

private:
    PlayerLoop& _loop;
    float _frameTime;
    PlayerLoop* _previous;
};

} // namespace Engine
