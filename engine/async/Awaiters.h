#pragma once

#include <coroutine>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"

namespace Engine {

// Every awaiter here lives in the awaiting coroutine's frame (co_await Yield(ct)) and allocates
// nothing. It keeps a reference to the token: await it in the expression that creates it. A token already cancelled when awaited throws OperationCanceledException at once; one
// cancelled while waiting resumes the task at the waiter's next timing run (FixedUpdate waiters: the
// next fixed step, or the end of the fixed-step phase of a frame that has none) and throws
// OperationCanceledException there. `loop` null means
// PlayerLoop::Current() at the moment of the await.

/// Which clock a Delay counts.
enum class DelayType {
    DeltaTime,         ///< scaled game time: never ends while the time scale is 0
    UnscaledDeltaTime, ///< unscaled time
    Realtime,          ///< real time since start-up
};

/// Awaiter of Yield: resumes at the next run of its timing. Keeps the token by reference.
class YieldAwaiter final : public PlayerLoopNode {
public:
    // The loop is found here, in the expression of the await, so the suspension cannot throw and
    // compiles to a few stores.
    YieldAwaiter(PlayerLoopTiming timing, const CancellationToken& token, PlayerLoop* loop) noexcept
        : PlayerLoopNode(timing, CancelFlagOf(token), loop ? loop : PlayerLoop::CurrentOnMainThread(), false) {}

    /// Ready at once when the token is cancelled; InvalidOperationException when no loop drives frames.
    bool await_ready() const {
        if (IsTokenCancelled()) [[unlikely]]
            return true;
        if (!HasLoop()) [[unlikely]]
            ThrowNoLoop();
        return false;
    }
    void await_suspend(std::coroutine_handle<> handle) noexcept { LinkResolved(handle); }
    void await_resume() const {
        if (IsTokenCancelled()) [[unlikely]]
            Detail::ThrowOperationCanceled();
    }
};

/// Waits for the next run of `timing` (Update: the next frame; FixedUpdate: the next fixed step).
inline YieldAwaiter Yield(PlayerLoopTiming timing, const CancellationToken& ct = {},
                          PlayerLoop* loop = nullptr) noexcept {
    return YieldAwaiter(timing, ct, loop);
}
/// Waits for the next frame's Update.
inline YieldAwaiter Yield(const CancellationToken& ct = {}, PlayerLoop* loop = nullptr) noexcept {
    return YieldAwaiter(PlayerLoopTiming::Update, ct, loop);
}
/// Same as Yield(PlayerLoopTiming::Update, ct).
inline YieldAwaiter NextFrame(const CancellationToken& ct = {}, PlayerLoop* loop = nullptr) noexcept {
    return YieldAwaiter(PlayerLoopTiming::Update, ct, loop);
}

/// Awaiter of DelayFrame: resumes at the n-th Update after the await.
class DelayFrameAwaiter final : public PlayerLoopWaiter {
public:
    DelayFrameAwaiter(int frames, const CancellationToken& token, PlayerLoop* loop) noexcept
        : PlayerLoopWaiter(PlayerLoopTiming::Update, token, loop, true), _frames(frames) {}

    bool await_ready() const noexcept { return IsTokenCancelled() || _frames <= 0; }

protected:
    bool Poll(PlayerLoop&) override { return ++_count >= _frames; }

private:
    int _frames;
    int _count = 0;
};

/// Waits `frames` Updates (0 or less: completes at once). DelayFrame(1) equals Yield().
inline DelayFrameAwaiter DelayFrame(int frames, const CancellationToken& ct = {}, PlayerLoop* loop = nullptr) noexcept {
    return DelayFrameAwaiter(frames, ct, loop);
}

/// Awaiter of Delay: checked at Update; counts the chosen clock's deltas from the frame after the await.
class DelayAwaiter final : public PlayerLoopWaiter {
public:
    DelayAwaiter(double seconds, DelayType type, const CancellationToken& token, PlayerLoop* loop) noexcept
        : PlayerLoopWaiter(PlayerLoopTiming::Update, token, loop, true), _seconds(seconds), _type(type) {}

    void await_suspend(std::coroutine_handle<> handle);

protected:
    bool Poll(PlayerLoop& loop) override;

private:
    double _seconds;
    DelayType _type;
    double _elapsed = 0;
    double _startRealtime = 0;
    std::int64_t _startFrame = 0;
};

/// Waits `seconds` of the chosen clock. It always waits at least one frame and ends in the first Update
/// where the elapsed time reaches `seconds` (within a microsecond, so frame-time rounding never costs a
/// frame): with 0.1 s frames, Delay(1) ends in the 10th frame after the await.
inline DelayAwaiter Delay(double seconds, DelayType type = DelayType::DeltaTime, const CancellationToken& ct = {},
                          PlayerLoop* loop = nullptr) noexcept {
    return DelayAwaiter(seconds, type, ct, loop);
}
/// Delay of scaled game time.
inline DelayAwaiter Delay(double seconds, const CancellationToken& ct, PlayerLoop* loop = nullptr) noexcept {
    return DelayAwaiter(seconds, DelayType::DeltaTime, ct, loop);
}

/// Awaiter of WaitUntil/WaitWhile: holds the predicate by value in the awaiting frame.
template <typename Predicate, bool Until>
class WaitPredicateAwaiter final : public PlayerLoopWaiter {
public:
    WaitPredicateAwaiter(Predicate predicate, PlayerLoopTiming timing, const CancellationToken& token,
                         PlayerLoop* loop)
        : PlayerLoopWaiter(timing, token, loop, true), _predicate(std::move(predicate)) {}

    /// Tests the predicate at once: already true completes without suspending.
    bool await_ready() const { return IsTokenCancelled() || Check(); }

protected:
    bool Poll(PlayerLoop&) override { return Check(); }

private:
    bool Check() const { return static_cast<bool>(_predicate()) == Until; }
    mutable Predicate _predicate;
};

/// NOTE: g++ 12 destroys a lambda temporary written inside a co_await expression twice. A predicate
/// that owns something (a captured shared_ptr, string, ...) must be named first and passed as an
/// lvalue: `auto ready = [p] { ... }; co_await WaitUntil(ready, ct);`.
template <typename Predicate>
inline constexpr bool kSafeAwaitPredicate =
    std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<std::decay_t<Predicate>>;

/// Waits until `predicate()` is true. The predicate is tested at once when awaited (true: completes
/// synchronously, without suspending), then once per run of `timing` (default: each Update). An
/// exception from the predicate ends the wait and is rethrown into the awaiting task.
template <typename Predicate>
WaitPredicateAwaiter<std::decay_t<Predicate>, true> WaitUntil(Predicate&& predicate, const CancellationToken& ct = {},
                                                              PlayerLoopTiming timing = PlayerLoopTiming::Update,
                                                              PlayerLoop* loop = nullptr) {
    static_assert(kSafeAwaitPredicate<Predicate>, "name a predicate that owns captures before awaiting it");
    return WaitPredicateAwaiter<std::decay_t<Predicate>, true>(std::forward<Predicate>(predicate), timing, ct,
                                                                loop);
}

/// Waits while `predicate()` is true; same rules as WaitUntil.
template <typename Predicate>
WaitPredicateAwaiter<std::decay_t<Predicate>, false> WaitWhile(Predicate&& predicate,
                                                               const CancellationToken& ct = {},
                                                               PlayerLoopTiming timing = PlayerLoopTiming::Update,
                                                               PlayerLoop* loop = nullptr) {
    static_assert(kSafeAwaitPredicate<Predicate>, "name a predicate that owns captures before awaiting it");
    return WaitPredicateAwaiter<std::decay_t<Predicate>, false>(std::forward<Predicate>(predicate), timing, ct,
                                                                 loop);
}

/// Awaiter of SwitchToThreadPool.
class ThreadPoolAwaiter final : private ThreadPoolItem {
public:
    explicit ThreadPoolAwaiter(ThreadPool& pool) noexcept : _pool(pool) {}
    ThreadPoolAwaiter(const ThreadPoolAwaiter&) = delete;
    ThreadPoolAwaiter& operator=(const ThreadPoolAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        _handle = handle;
        _pool.Post(this);
    }
    void await_resume() const noexcept {}

private:
    void Run() noexcept override { _handle.resume(); }
    ThreadPool& _pool;
    std::coroutine_handle<> _handle;
};

/// Moves the rest of the task onto a worker of the engine's thread pool (always suspends).
inline ThreadPoolAwaiter SwitchToThreadPool(ThreadPool& pool = ThreadPool::Shared()) noexcept {
    return ThreadPoolAwaiter(pool);
}

/// Awaiter of SwitchToMainThread.
class MainThreadAwaiter final : private PlayerLoopPost {
public:
    MainThreadAwaiter(CancellationToken token, PlayerLoop* loop) noexcept : _token(std::move(token)), _loop(loop) {}
    MainThreadAwaiter(const MainThreadAwaiter&) = delete;
    MainThreadAwaiter& operator=(const MainThreadAwaiter&) = delete;

    /// Ready at once on the loop's main thread (nothing to switch) or with a cancelled token.
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) noexcept;
    void await_resume() const;

private:
    CancellationToken _token;
    PlayerLoop* _loop;
};

/// Returns to the loop's main thread: from another thread the task resumes in the loop's next Update
/// (queued thread-safely); on the main thread it goes on at once. A cancelled token throws
/// OperationCanceledException once back on the main thread.
inline MainThreadAwaiter SwitchToMainThread(CancellationToken ct = {}, PlayerLoop* loop = nullptr) noexcept {
    return MainThreadAwaiter(std::move(ct), loop);
}

} // namespace Engine
