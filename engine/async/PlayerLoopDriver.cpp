/*
 * Steps a loop in frames of one fixed length, swapping the process-wide current loop on
 * construction and back on destruction.
 */
#include "engine/async/PlayerLoopDriver.h"

#include <cmath>

namespace Engine {

PlayerLoopDriver::PlayerLoopDriver(PlayerLoop& loop, float frameTime) : _loop(loop), _frameTime(frameTime) {
    if (!(frameTime > 0) || !std::isfinite(frameTime))
        throw ArgumentOutOfRangeException("The frame time must be a positive number of seconds.");
    // Comes after the check, since a constructor that throws gets no destructor call to restore
    // the previous loop.
    _previous = PlayerLoop::SetCurrent(&loop);
}

PlayerLoopDriver::~PlayerLoopDriver() {
    PlayerLoop::SetCurrent(_previous);
}

void PlayerLoopDriver::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame)
        _loop.Step(_frameTime);
}

} // namespace Engine
