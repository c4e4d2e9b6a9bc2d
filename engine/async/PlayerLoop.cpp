/*
 * Drives frames for coroutines and systems on the main thread. Step advances the clocks, then runs
 * the timings in order; a run snapshots the waiting coroutines, calls the systems, and resumes or
 * requeues the waiters of the snapshot, with posted returns resumed in between during Update.
 * Nodes live in coroutine frames or system objects and the loop merely links them, so whichever
 * side dies first has to undo the links. The post queue can be filled from other threads and is
 * guarded by a mutex.
 */
#include "engine/async/PlayerLoop.h"

#include <cmath>
#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/ScopedFlag.h"

namespace Engine {

namespace {

// Frame times are floats; without a little slack a 0.1 s frame would miss a 1 s deadline by rounding.
constexpr double kTimeEpsilon = 1e-6;

const char* TimingName(PlayerLoopTiming timing) {
    switch (timing) {
    case PlayerLoopTiming::FixedUpdate: return "FixedUpdate";
    case PlayerLoopTiming::Update: return "Update";
    case PlayerLoopTiming::LastPreLateUpdate: return "LastPreLateUpdate";
    case PlayerLoopTiming::PostLateUpdate: return "PostLateUpdate";
    }
    return "?";
}

// The enum value is the subscript of the per-timing arrays, so the values must stay contiguous
// from 0 and below kPlayerLoopTimingCount.
int Index(PlayerLoopTiming timing) {
    return static_cast<int>(timing);
}

} // namespace

std::atomic<PlayerLoop*> PlayerLoop::s_current{nullptr};

// A link's loop pointer is non-null only while that loop lives, because ~PlayerLoop resets the
// links it holds.
IPlayerLoopSystem::~IPlayerLoopSystem() {
    for (int t = 0; t < kPlayerLoopTimingCount; ++t)
        if (_links[t].loop)
            _links[t].loop->RemoveSystem(static_cast<PlayerLoopTiming>(t), this);
}

// Slow path of ResolveLoop, reached when its relaxed read found no loop. LinkInto runs inside
// await_suspend, so the exception surfaces in the awaiting coroutine.
PlayerLoop& PlayerLoopNode::ResolveCurrentLoop() {
    PlayerLoop* loop = PlayerLoop::Current();
    if (!loop)
        ThrowNoLoop();
    return *loop;
}

void PlayerLoopNode::ThrowNoLoop() {
    throw InvalidOperationException("No PlayerLoop drives frames: set PlayerLoop::Current or pass a loop.");
}

// Turns a throwing Poll into a ready waiter: returning true makes RunWaiters resume it, and
// await_resume then rethrows the stored exception in the coroutine instead of in the loop.
bool PlayerLoopWaiter::PollCatching(PlayerLoop& loop) noexcept {
    try {
        return Poll(loop);
    } catch (...) {
        _failure = std::current_exception();
        return true;
    }
}

PlayerLoop::PlayerLoop() : _mainThread(std::this_thread::get_id()) {}

PlayerLoop::~PlayerLoop() {
    PlayerLoop* self = this;
    // Clears the current loop only if it is this one; another loop set since then stays current.
    s_current.compare_exchange_strong(self, nullptr);
    for (int t = 0; t < kPlayerLoopTimingCount; ++t) {
        for (PlayerLoopNode* chain : {_waiters[t].head, _waiters[t].pending}) {
            for (PlayerLoopNode* w = chain; w;) {
                PlayerLoopNode* next = w->_next;
                // Otherwise the node's destructor would later call Unlink on a loop that no longer
                // exists.
                w->_linked = false;
                w->_next = nullptr;
                w = next;
            }
        }
        for (IPlayerLoopSystem* s = _systems[t].head; s;) {
            IPlayerLoopSystem* next = s->_links[t].next;
            s->_links[t] = {};
            s = next;
        }
    }
}

PlayerLoop* PlayerLoop::SetCurrent(PlayerLoop* loop) noexcept {
    // The release half publishes the loop's construction to threads that read the pointer through
    // Current().
    return s_current.exchange(loop, std::memory_order_acq_rel);
}

// The check is a negated comparison so that NaN, for which >= is false, is rejected too.
void PlayerLoop::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale))
        throw ArgumentOutOfRangeException("The time scale must be zero or more.");
    _timeScale = scale;
}

void PlayerLoop::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("The fixed delta time must be more than zero seconds.");
    _fixedDeltaTime = seconds;
}

void PlayerLoop::AddSystem(PlayerLoopTiming timing, int order, IPlayerLoopSystem* system) {
    if (!system)
        throw ArgumentNullException("system");
    int t = Index(timing);
    auto& link = system->_links[t];
    if (link.loop)
        throw InvalidOperationException(std::string("The system is already added to a PlayerLoop at ") +
                                        TimingName(timing) + ".");
    link.loop = this;
    link.order = order;
    // A system added during run 7 of this timing gets firstRun 8, so RunSystems skips it in run 7
    // even when it is inserted where the cursor has yet to pass.
    link.firstRun = _runs[t] + 1;
    auto& list = _systems[t];
    IPlayerLoopSystem* prev = nullptr;
    IPlayerLoopSystem* next = list.head;
    // Walking past equal orders keeps ties in the order added: with 0, 100, 300 in the list, a new
    // 100 lands between 100 and 300.
    while (next && next->_links[t].order <= order) {
        prev = next;
        next = next->_links[t].next;
    }
    link.prev = prev;
    link.next = next;
    if (prev)
        prev->_links[t].next = system;
    else
        list.head = system;
    if (next)
        next->_links[t].prev = system;
}

void PlayerLoop::RemoveSystem(PlayerLoopTiming timing, IPlayerLoopSystem* system) noexcept {
    if (!system)
        return;
    int t = Index(timing);
    auto& link = system->_links[t];
    if (link.loop != this)
        return;
    auto& list = _systems[t];
    // The cursor is the system RunSystems visits next; when that one is removed, the run goes on
    // with its successor.
    if (list.cursor == system)
        list.cursor = link.next;
    if (link.prev)
        link.prev->_links[t].next = link.next;
    else
        list.head = link.next;
    if (link.next)
        link.next->_links[t].prev = link.prev;
    link = {};
}

void PlayerLoop::Unlink(PlayerLoopNode* waiter) noexcept {
    if (!waiter->_linked)
        return;
    auto& list = _waiters[Index(waiter->_timing)];
    auto removeFrom = [waiter](PlayerLoopNode*& head, PlayerLoopNode*** tail) {
        // Walks the links rather than the nodes, so removing the first waiter needs no special
        // case.
        for (PlayerLoopNode** link = &head; *link; link = &(*link)->_next) {
            if (*link != waiter)
                continue;
            *link = waiter->_next;
            // When the last waiter goes, tail falls back to the link that pointed at it; otherwise
            // the next Append would write into a destroyed frame.
            if (tail && *tail == &waiter->_next)
                *tail = link;
            return true;
        }
        return false;
    };
    // Tells a RunWaiters in progress that its saved next pointer may be stale.
    ++list.unlinks;
    if (!removeFrom(list.pending, nullptr))
        removeFrom(list.head, &list.tail);
    waiter->_next = nullptr;
    waiter->_linked = false;
}

// Keeps the order of posting. The queue stores just the pointer and offers no removal, so the node
// must live until its coroutine is resumed.
void PlayerLoop::Post(PlayerLoopPost* post) noexcept {
    std::lock_guard lock(_postMutex);
    post->_next = nullptr;
    if (_postTail)
        _postTail->_next = post;
    else
        _postHead = post;
    _postTail = post;
    ++_postCount;
}

std::size_t PlayerLoop::WaiterCount(PlayerLoopTiming timing) const noexcept {
    const auto& list = _waiters[Index(timing)];
    std::size_t count = 0;
    for (PlayerLoopNode* chain : {list.head, list.pending})
        for (PlayerLoopNode* w = chain; w; w = w->_next)
            ++count;
    return count;
}

std::size_t PlayerLoop::WaiterCount() const noexcept {
    std::size_t total = 0;
    for (int t = 0; t < kPlayerLoopTimingCount; ++t)
        total += WaiterCount(static_cast<PlayerLoopTiming>(t));
    // Posts arrive from other threads, so their counters are read under the mutex.
    std::lock_guard lock(_postMutex);
    return total + _postCount + _framePostCount;
}

void PlayerLoop::Step(float unscaledDeltaTime) {
    if (_stepping)
        throw InvalidOperationException("PlayerLoop.Step cannot run inside a frame.");
    if (!(unscaledDeltaTime >= 0) || !std::isfinite(unscaledDeltaTime))
        throw ArgumentOutOfRangeException("The frame time must be zero or more seconds.");
    ScopedFlag stepping(_stepping);

    // Taken before any system or task runs, so a return posted by this frame's own code waits for
    // the next frame.
    TakeFramePosts();
    ++_frameCount;
    _unscaledDeltaTime = unscaledDeltaTime;
    _deltaTime = unscaledDeltaTime * _timeScale;
    _unscaledTime += _unscaledDeltaTime;
    _time += _deltaTime;
    _realtime += _unscaledDeltaTime;

    if (!RunFixedSteps()) {
        // This pass counts no run and calls no system; waiters that are not cancelled, plain
        // yields included, go back into the list in order.
        TakeSnapshot(PlayerLoopTiming::FixedUpdate);
        RunWaiters<true>(PlayerLoopTiming::FixedUpdate);
    }
    RunTiming(PlayerLoopTiming::Update);
    RunTiming(PlayerLoopTiming::LastPreLateUpdate);
    RunTiming(PlayerLoopTiming::PostLateUpdate);
}

bool PlayerLoop::RunFixedSteps() {
    bool stepped = false;
    // With a fixed delta of 0.02, a scaled frame of 0.05 runs two steps and leaves 0.01; a second
    // such frame starts from 0.06 and runs three.
    _fixedAccumulator += _deltaTime;
    while (_fixedAccumulator + kTimeEpsilon >= _fixedDeltaTime) {
        _fixedAccumulator -= _fixedDeltaTime;
        _inFixedStep = true;
        RunTiming(PlayerLoopTiming::FixedUpdate);
        _inFixedStep = false;
        stepped = true;
    }
    return stepped;
}

void PlayerLoop::RunTiming(PlayerLoopTiming timing) {
    // Counted before the systems run, so that a system added since the last run, whose firstRun
    // equals this number, is now due.
    ++_runs[Index(timing)];
    TakeSnapshot(timing);
    RunSystems(timing);
    if (timing == PlayerLoopTiming::Update)
        RunPosts();
    RunWaiters<false>(timing);
}

void PlayerLoop::RunSystems(PlayerLoopTiming timing) {
    int t = Index(timing);
    auto& list = _systems[t];
    std::uint64_t run = _runs[t];
    list.cursor = list.head;
    while (IPlayerLoopSystem* system = list.cursor) {
        // Advanced before the call, because the system may remove or destroy itself in
        // OnPlayerLoop.
        list.cursor = system->_links[t].next;
        if (system->_links[t].firstRun > run)
            continue;
        try {
            system->OnPlayerLoop(*this, timing);
        } catch (const std::exception& error) {
            // One failing facility must not stop the frame for the others.
            Log::Error("PlayerLoop: a {} system failed: {}", TimingName(timing), error.what());
        } catch (...) {
            Log::Error("PlayerLoop: a {} system failed with an unknown exception", TimingName(timing));
        }
    }
    list.cursor = nullptr;
}

void PlayerLoop::TakeSnapshot(PlayerLoopTiming timing) noexcept {
    auto& list = _waiters[Index(timing)];
    list.pending = list.head;
    list.head = nullptr;
    // The chain now belongs to pending, so tail must point at the empty head again for new waiters
    // to start a fresh chain.
    list.tail = &list.head;
}

template <bool CancelledOnly>
void PlayerLoop::RunWaiters(PlayerLoopTiming timing) {
    auto& list = _waiters[Index(timing)];
    std::uint64_t unlinks = list.unlinks;
    PlayerLoopNode* waiter = list.pending;
    while (waiter) {
        // Read before resuming: the resumed coroutine can free this node, or link it again and
        // overwrite _next.
        PlayerLoopNode* next = waiter->_next;
        // Keeps pending at the first waiter not yet visited, so Unlink can find and remove it
        // while another one is polled or resumed.
        list.pending = next;
        // A plain yield resumes at its first run either way; its await_resume sees the token.
        bool ready;
        // The _polled test must precede the cast: nodes that are not a PlayerLoopWaiter are built
        // with it false. A cancelled waiter is resumed without being polled.
        if constexpr (CancelledOnly)
            ready = waiter->IsTokenCancelled();
        else
            ready = !waiter->_polled || waiter->IsTokenCancelled() ||
                    static_cast<PlayerLoopWaiter*>(waiter)->PollCatching(*this);
        if (ready) [[likely]] {
            // Cleared before resuming, since the node is in neither chain now and its destructor
            // may run during the resume.
            waiter->_linked = false;
            std::coroutine_handle<>::from_address(waiter->_frame).resume();
        } else {
            // Stays linked, but in the chain for the next run, so it is checked once per run.
            Append(list, waiter);
        }
        // A poll or a resumed task may have destroyed a waiting frame; then `next` may be gone.
        if (list.unlinks != unlinks) [[unlikely]] {
            unlinks = list.unlinks;
            next = list.pending;
        }
        waiter = next;
    }
}

void PlayerLoop::TakeFramePosts() noexcept {
    std::lock_guard lock(_postMutex);
    if (!_postHead)
        return;
    // Returns a frame that failed before its Update left untaken go first.
    if (_framePosts) {
        PlayerLoopPost* last = _framePosts;
        while (last->_next)
            last = last->_next;
        last->_next = _postHead;
    } else {
        _framePosts = _postHead;
    }
    // Adds rather than assigns: two returns left over and three new ones make five.
    _framePostCount += _postCount;
    _postHead = _postTail = nullptr;
    _postCount = 0;
}

void PlayerLoop::RunPosts() {
    PlayerLoopPost* post = nullptr;
    {
        std::lock_guard lock(_postMutex);
        post = _framePosts;
        _framePosts = nullptr;
        _framePostCount = 0;
    }
    // The mutex is free again here, so a resumed coroutine can call Post; its node joins the other
    // queue, not this chain.
    while (post) {
        PlayerLoopPost* next = post->_next;
        post->_handle.resume();
        post = next;
    }
}

} // namespace Engine
