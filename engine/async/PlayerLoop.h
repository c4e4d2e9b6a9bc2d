#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoopSystem.h"

namespace Engine {

/// The link of a waiting coroutine in the loop's list for one timing, living in the coroutine's frame.
/// Kept small (it is written on every yield of every loop); awaiters derive from it through
/// PlayerLoopWaiter, or directly when they never poll (Yield).
class PlayerLoopNode {
public:
    PlayerLoopNode(const PlayerLoopNode&) = delete;
    PlayerLoopNode& operator=(const PlayerLoopNode&) = delete;

protected:
    /// `polled` false: resume at the first run without polling (only PlayerLoopWaiter polls).
    PlayerLoopNode(PlayerLoopTiming timing, const std::atomic<bool>* cancelFlag, PlayerLoop* loop,
                   bool polled) noexcept
        : _cancelFlag(cancelFlag), _loop(loop), _timing(timing), _polled(polled) {}
    inline ~PlayerLoopNode();

    // The flag is never null (a token without a source points at one that is never set). Relaxed: a
    // cancelled token only makes the waiter throw, it publishes nothing to read after it; and an acquire
    // here would make the compiler reload the awaiter around every check (~12% of a yield's cost).
    bool IsTokenCancelled() const noexcept { return _cancelFlag->load(std::memory_order_relaxed); }
    static const std::atomic<bool>* CancelFlagOf(const CancellationToken& token) noexcept {
        return token.CancelFlag();
    }
    void SetCancelFlag(const std::atomic<bool>* flag) noexcept { _cancelFlag = flag; }
    /// The loop to wait on: the explicit one, else Current() (InvalidOperationException if none).
    inline PlayerLoop& ResolveLoop();
    /// Links into the loop (see ResolveLoop) to resume `handle`.
    inline void LinkInto(std::coroutine_handle<> handle);
    bool HasLoop() const noexcept { return _loop != nullptr; }
    [[noreturn]] static void ThrowNoLoop();
    /// Links into the loop given at construction (for awaiters that resolve it before suspending, so
    /// the suspension cannot throw).
    inline void LinkResolved(std::coroutine_handle<> handle) noexcept;

private:
    friend class PlayerLoop;
    static PlayerLoop& ResolveCurrentLoop();

    // What the loop reads on every run first, so a run touches one line of the frame. Both are set when
    // the node links and read only while it is linked: left unset here, a yield writes them once.
    PlayerLoopNode* _next;
    void* _frame;
    const std::atomic<bool>* _cancelFlag;
    PlayerLoop* _loop;
    PlayerLoopTiming _timing;
    bool _polled;
    bool _linked = false;
};

/// Base of awaiters that wait on the frame loop (delay, wait-until, tweens, ...). It lives in the
/// waiting coroutine's frame and links itself into the loop's list for its timing: no allocation.
/// At each run of its timing after the one it was linked in, the loop resumes it when its token is
/// cancelled or when Poll() returns true. An exception thrown by Poll() resumes it too and is
/// rethrown into the waiting coroutine. Awaiters must be awaited on the loop's main thread.
///
/// Derived awaiters either own a copy of the token (the 3-argument constructor) or keep it by
/// reference (the 4-argument one, cheaper); then await the awaiter in the expression that creates it,
/// `co_await Delay(1, ct)`, so the token outlives the wait. A derived awaiter that needs to see the
/// loop when it links overrides await_suspend and calls this one at its end.
class PlayerLoopWaiter : public PlayerLoopNode {
public:
    /// Ready at once when the token is already cancelled or IsReadyAtOnce() holds.
    bool await_ready() const { return IsTokenCancelled() || IsReadyAtOnce(); }
    /// Links into the explicit loop, or PlayerLoop::Current() (InvalidOperationException if none).
    void await_suspend(std::coroutine_handle<> handle) { LinkInto(handle); }
    /// Throws the exception Poll() threw, or OperationCanceledException when cancelled.
    void await_resume() const {
        if (_failure) [[unlikely]]
            std::rethrow_exception(_failure);
        if (IsTokenCancelled()) [[unlikely]]
            Detail::ThrowOperationCanceled();
    }

protected:
    /// Owns a copy of `token`.
    PlayerLoopWaiter(PlayerLoopTiming timing, CancellationToken token, PlayerLoop* loop) noexcept
        : PlayerLoopNode(timing, &Detail::g_noSourceState.canceled, loop, true), _ownedToken(std::move(token)) {
        SetCancelFlag(CancelFlagOf(_ownedToken));
    }
    /// Keeps `token` by reference. `pollEachRun` false: resume at the first run without calling Poll().
    PlayerLoopWaiter(PlayerLoopTiming timing, const CancellationToken& token, PlayerLoop* loop,
                     bool pollEachRun) noexcept
        : PlayerLoopNode(timing, CancelFlagOf(token), loop, pollEachRun) {}
    virtual ~PlayerLoopWaiter() = default;

    /// True to complete without suspending (checked after the token). Default: never.
    virtual bool IsReadyAtOnce() const { return false; }
    /// Called at each run of the timing; true resumes the waiter.
    virtual bool Poll(PlayerLoop& loop) {
        (void)loop;
        return true;
    }

private:
    friend class PlayerLoop;
    /// Poll() with its exception kept for await_resume.
    bool PollCatching(PlayerLoop& loop) noexcept;

    CancellationToken _ownedToken;
    std::exception_ptr _failure;
};

/// A node queued from any thread to resume a coroutine in the loop's next Update (main-thread return).
class PlayerLoopPost {
public:
    PlayerLoopPost() = default;
    PlayerLoopPost(const PlayerLoopPost&) = delete;
    PlayerLoopPost& operator=(const PlayerLoopPost&) = delete;

protected:
    std::coroutine_handle<> _handle;

private:
    friend class PlayerLoop;
    PlayerLoopPost* _next = nullptr;
};

/// The frame loop: clocks, time scale, fixed steps, systems and waiting tasks.
///
/// One Step(dt) is one frame, in this order:
///  1. clocks advance: frame count +1; unscaled delta = dt; delta = dt * time scale; the times add their
///     deltas; realtime since start-up adds dt (nothing reads the system clock: a headless run steps a
///     fixed dt, the window steps the measured one).
///  2. fixed steps: the accumulator gains the scaled delta; while it holds a fixed delta, one fixed step
///     runs: FixedUpdate systems by order, then tasks awaiting FixedUpdate. At time scale 0 no step runs.
///     When no step ran, FixedUpdate waiters whose token is cancelled are resumed there (so they unwind
///     even at time scale 0).
///  3. Update: systems by order, then the main-thread returns queued before this frame began (one that
///     arrives during the frame waits for the next, so work finishing on another thread lands on a frame
///     that does not hang on its timing), then tasks awaiting Update (yields, delays, wait-until).
///  4. LastPreLateUpdate: systems, then tasks.
///  5. PostLateUpdate: systems (rendering), then tasks.
/// A waiter linked during a timing's run (from a system or a resumed task) resumes at the next run of
/// that timing, never the same one: Yield always waits for the next frame (or fixed step).
///
/// Which loop awaiters use: the one passed explicitly, else PlayerLoop::Current(), a process-wide
/// pointer set by whoever drives frames (the app, PlayerLoopDriver, the test stepper). Tests may create
/// any number of independent loops. Systems, waiters and Step() belong to the main thread; only
/// Post() (main-thread returns) may be called from other threads.
/// Destroying a loop unlinks its systems and waiters; tasks still waiting on it never resume.
class PlayerLoop {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    PlayerLoop();
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    /// The loop awaiters use when none is given; null when nobody drives frames.
    static PlayerLoop* Current() noexcept { return s_current.load(std::memory_order_acquire); }
    /// Current() for awaiters, which run on the thread that set it: an acquire there would make the
    /// compiler reload the awaiter after it on every yield.
    static PlayerLoop* CurrentOnMainThread() noexcept { return s_current.load(std::memory_order_relaxed); }
    /// Sets the current loop and returns the previous one.
    static PlayerLoop* SetCurrent(PlayerLoop* loop) noexcept;

    /// Runs one frame of `unscaledDeltaTime` seconds (>= 0, else ArgumentOutOfRangeException).
    /// Not reentrant: calling it from inside a frame throws InvalidOperationException.
    void Step(float unscaledDeltaTime);

    /// Adds `system` at `timing`; a system may be added once per timing (InvalidOperationException if it
    /// already is, also on another loop). Lower `order` runs first; ties run in the order added.
    /// Safe during a frame: a system added to the running timing first runs at its next run.
    void AddSystem(PlayerLoopTiming timing, int order, IPlayerLoopSystem* system);
    /// Removes `system` from `timing` (nothing happens if it is not there). Safe during a frame.
    void RemoveSystem(PlayerLoopTiming timing, IPlayerLoopSystem* system) noexcept;

    /// Scaled game time since start-up, in seconds; stands still at time scale 0.
    double Time() const noexcept { return _time; }
    /// Scaled duration of the current frame (0 at time scale 0).
    float DeltaTime() const noexcept { return _deltaTime; }
    double UnscaledTime() const noexcept { return _unscaledTime; }
    float UnscaledDeltaTime() const noexcept { return _unscaledDeltaTime; }
    /// Real time since start-up: the sum of the frame durations given to Step().
    double RealtimeSinceStartup() const noexcept { return _realtime; }
    /// Frames stepped so far (0 before the first Step()).
    std::int64_t FrameCount() const noexcept { return _frameCount; }

    float TimeScale() const noexcept { return _timeScale; }
    /// Sets the time scale (>= 0 and finite, else ArgumentOutOfRangeException); applies from the next frame.
    void SetTimeScale(float scale);
    /// Game time between fixed steps (default 0.02 s).
    float FixedDeltaTime() const noexcept { return _fixedDeltaTime; }
    /// Sets the fixed delta (> 0, else ArgumentOutOfRangeException).
    void SetFixedDeltaTime(float seconds);
    /// True while a fixed step runs (FixedUpdate systems and tasks).
    bool IsInFixedStep() const noexcept { return _inFixedStep; }

    /// Number of tasks waiting on this loop at `timing` (walks the list: for tests and diagnostics).
    std::size_t WaiterCount(PlayerLoopTiming timing) const noexcept;
    /// Number of tasks waiting on this loop at any timing, main-thread returns included.
    std::size_t WaiterCount() const noexcept;

    /// The thread that created the loop (its main thread).
    std::thread::id MainThreadId() const noexcept { return _mainThread; }

    /// Queues `post` from any thread; its coroutine resumes, on the main thread, in the Update of the first
    /// frame that begins after the call.
    void Post(PlayerLoopPost* post) noexcept;

    /// Links a waiter (called when an awaiter suspends).
    inline void Link(PlayerLoopNode* waiter) noexcept;
    /// Unlinks a waiter that is still linked (its frame is destroyed while it waits; rare, linear).
    void Unlink(PlayerLoopNode* waiter) noexcept;

private:
    // Waiters of a timing: the chain from `head` waits for the next run, `tail` is the link to set next
    // (the last waiter's `_next`, or `head`), so linking needs no test; `pending` is the snapshot taken at the
    // start of the current run (before its systems), so anything linked during the run waits for the next.
    // `unlinks` counts Unlink calls, so a run can keep its cursor in a register and reread `pending` only
    // when a resumed task unlinked someone (keeping it in memory put a store-to-load round trip on every
    // resume's critical path).
    struct WaiterList {
        PlayerLoopNode* head = nullptr;
        PlayerLoopNode** tail = &head;
        PlayerLoopNode* pending = nullptr;
        std::uint64_t unlinks = 0;

        WaiterList() = default;
        WaiterList(const WaiterList&) = delete;
        WaiterList& operator=(const WaiterList&) = delete;
    };
    struct SystemList {
        IPlayerLoopSystem* head = nullptr;
        IPlayerLoopSystem* cursor = nullptr;
    };

    void RunTiming(PlayerLoopTiming timing);
    void RunSystems(PlayerLoopTiming timing);
    void TakeSnapshot(PlayerLoopTiming timing) noexcept;
    /// Resumes the waiters of the run's snapshot that are ready (`CancelledOnly`: whose token is cancelled).
    template <bool CancelledOnly>
    void RunWaiters(PlayerLoopTiming timing);
    static inline void Append(WaiterList& list, PlayerLoopNode* waiter) noexcept;
    /// Takes the returns queued so far as the ones this frame's Update resumes.
    void TakeFramePosts() noexcept;
    void RunPosts();
    bool RunFixedSteps();

    static std::atomic<PlayerLoop*> s_current;

    WaiterList _waiters[kPlayerLoopTimingCount];
    SystemList _systems[kPlayerLoopTimingCount];
    std::uint64_t _runs[kPlayerLoopTimingCount] = {};

    mutable std::mutex _postMutex;
    PlayerLoopPost* _postHead = nullptr;
    PlayerLoopPost* _postTail = nullptr;
    std::size_t _postCount = 0;
    // The returns of the running frame, taken when it began (main thread only).
    PlayerLoopPost* _framePosts = nullptr;
    std::size_t _framePostCount = 0;

    std::thread::id _mainThread;
    bool _stepping = false;
    bool _inFixedStep = false;
    std::int64_t _frameCount = 0;
    double _time = 0;
    double _unscaledTime = 0;
    double _realtime = 0;
    double _fixedAccumulator = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _timeScale = 1;
    float _fixedDeltaTime = kDefaultFixedDeltaTime;
};

inline void PlayerLoop::Append(WaiterList& list, PlayerLoopNode* waiter) noexcept {
    waiter->_next = nullptr;
    *list.tail = waiter;
    list.tail = &waiter->_next;
}

inline void PlayerLoop::Link(PlayerLoopNode* waiter) noexcept {
    Append(_waiters[static_cast<int>(waiter->_timing)], waiter);
    waiter->_linked = true;
}

inline PlayerLoop& PlayerLoopNode::ResolveLoop() {
    if (_loop)
        return *_loop;
    if (PlayerLoop* current = PlayerLoop::CurrentOnMainThread()) [[likely]]
        return *current;
    return ResolveCurrentLoop();
}

inline void PlayerLoopNode::LinkInto(std::coroutine_handle<> handle) {
    PlayerLoop& loop = ResolveLoop();
    _loop = &loop;
    _frame = handle.address();
    loop.Link(this);
}

inline void PlayerLoopNode::LinkResolved(std::coroutine_handle<> handle) noexcept {
    _frame = handle.address();
    _loop->Link(this);
}

inline PlayerLoopNode::~PlayerLoopNode() {
    if (_linked) [[unlikely]]
        _loop->Unlink(this);
}

} // namespace Engine
