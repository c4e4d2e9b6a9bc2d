#include "engine/async/Awaiters.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
// Same slack as the fixed-step accumulator: float frame times must not cost a frame by rounding.
constexpr double kDelayEpsilon = 1e-6;
} // namespace

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
    PlayerLoop& loop = ResolveLoop();
    _startFrame = loop.FrameCount();
    _startRealtime = loop.RealtimeSinceStartup();
    PlayerLoopWaiter::await_suspend(handle);
}

bool DelayAwaiter::Poll(PlayerLoop& loop) {
    // The frame of the await already ran its clocks before the wait began.
    if (loop.FrameCount() == _startFrame)
        return false;
    switch (_type) {
    case DelayType::DeltaTime: _elapsed += loop.DeltaTime(); break;
    case DelayType::UnscaledDeltaTime: _elapsed += loop.UnscaledDeltaTime(); break;
    case DelayType::Realtime: _elapsed = loop.RealtimeSinceStartup() - _startRealtime; break;
    }
    return _elapsed + kDelayEpsilon >= _seconds;
}

bool MainThreadAwaiter::await_ready() {
    if (!_loop)
        _loop = PlayerLoop::Current();
    if (!_loop)
        throw InvalidOperationException("No PlayerLoop drives frames: set PlayerLoop::Current or pass a loop.");
    return std::this_thread::get_id() == _loop->MainThreadId();
}

void MainThreadAwaiter::await_suspend(std::coroutine_handle<> handle) noexcept {
    _handle = handle;
    _loop->Post(this);
}

void MainThreadAwaiter::await_resume() const {
    _token.ThrowIfCancellationRequested();
}

} // namespace Engine
