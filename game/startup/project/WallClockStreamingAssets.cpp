/*
 * Wraps another asset reader and times its reads by the steady clock. Each read starts the inner
 * one with an infinite time-out and then polls it on the loop's updates. Either the inner result
 * is passed on, or the inner read is cancelled, waited for and reported as a time-out.
 */
#include "game/startup/project/WallClockStreamingAssets.h"

#include <chrono>
#include <limits>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"

namespace Tarnvale::Startup {

WallClockStreamingAssets::WallClockStreamingAssets(std::shared_ptr<Engine::IStreamingAssets> inner,
                                                   Engine::PlayerLoop* loop)
    : _inner(std::move(inner)), _loop(loop) {
    if (!_inner)
        throw Engine::ArgumentNullException("inner");
}

Engine::Task<std::string> WallClockStreamingAssets::ReadTextAsync(std::string relativePath, double timeoutSeconds,
                                                                  Engine::CancellationToken ct, Progress progress) {
    using Clock = std::chrono::steady_clock;
    ct.ThrowIfCancellationRequested();
    // From here on the coroutine uses its own copies, so a pending read does not need this wrapper
    // to stay alive.
    auto inner = _inner;
    Engine::PlayerLoop* loop = _loop;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    // The caller's cancellation reaches the inner read through the linked source; this wait only
    // watches the read and the clock, so it never leaves the inner read running behind it.
    auto cts = Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken());
    auto read = inner->ReadTextAsync(relativePath, std::numeric_limits<double>::infinity(), cts.Token(),
                                     std::move(progress));
    bool timedOut = false;
    // Completion is tested before the clock, so a finished read wins over a passed deadline: with
    // a limit of 2 s, a read that ends at 2.1 s and is next polled at 2.2 s still returns its
    // text.
    auto readOrTimedOut = [&read, &timedOut, deadline] {
        if (read.IsCompleted())
            return true;
        timedOut = Clock::now() >= deadline;
        return timedOut;
    };
    co_await Engine::WaitUntil(readOrTimedOut, Engine::CancellationToken(), Engine::PlayerLoopTiming::Update, loop);
    if (timedOut) {
        cts.Cancel();
        // Cancel only asks the read to stop. Waiting for its end keeps the linked source alive
        // while the read may still use its token; whatever the read ends with is dropped for the
        // time-out.
        auto ended = [&read] { return read.IsCompleted(); };
        co_await Engine::WaitUntil(ended, Engine::CancellationToken(), Engine::PlayerLoopTiming::Update, loop);
        cts.Dispose();
        throw Engine::TimeoutException("Reading streaming asset '" + relativePath + "' timed out after " +
                                       std::to_string(timeoutSeconds) + " s");
    }
    // Disposed before GetResult, which rethrows the inner read's failure and would skip anything
    // after it.
    cts.Dispose();
    co_return read.GetResult();
}

} // namespace Tarnvale::Startup
