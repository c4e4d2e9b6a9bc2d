/*
 * Hands out pooled tween cores, advances the running ones and recycles the dead. Take moves a core
 * from a free list onto _active; Update walks that list, lets CheckLink kill or pause by link, and
 * Step carries the rest through delay, Startup and Goto. KillCore just marks a core and asks for
 * compaction, because callbacks may kill while a loop is still walking the list; Compact later
 * drops dead entries and Release returns their cores. Children of a sequence are skipped by these
 * walks: their parent moves, kills and releases them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
TweenManager* s_current = nullptr;
}

TweenManager::TweenManager() {
    SetCapacity(DefaultTweenersCapacity, DefaultSequencesCapacity);
}

TweenManager::~TweenManager() {
    Detach();
    // A token cancelled after the manager is gone must not reach into the freed pools.
    for (Pool* pool : {&_tweeners, &_sequences})
        for (size_t chunk = 0; chunk < pool->chunks.size(); ++chunk)
            for (int i = 0; i < pool->chunkSizes[chunk]; ++i)
                pool->chunks[chunk][static_cast<size_t>(i)].cancelRegistration.Dispose();
    if (s_current == this)
        s_current = nullptr;
}

TweenManager& TweenManager::Current() {
    if (!s_current)
        throw InvalidOperationException("No tween manager is set: call TweenManager::SetCurrent first.");
    return *s_current;
}

TweenManager* TweenManager::TryCurrent() noexcept { return s_current; }

TweenManager* TweenManager::SetCurrent(TweenManager* manager) noexcept {
    TweenManager* previous = s_current;
    s_current = manager;
    return previous;
}

void TweenManager::SetCapacity(int tweeners, int sequences) {
    if (tweeners < 0 || sequences < 0)
        throw ArgumentOutOfRangeException("Tween capacities must not be negative.");
    if (tweeners > _tweeners.capacity)
        Grow(_tweeners, tweeners - _tweeners.capacity, false);
    if (sequences > _sequences.capacity)
        Grow(_sequences, sequences - _sequences.capacity, true);
    // Sizes the running list for both pools in full, so Take can append without reallocating until
    // a pool grows.
    const size_t total = static_cast<size_t>(_tweeners.capacity + _sequences.capacity);
    if (_active.capacity() < total)
        _active.reserve(total);
}

namespace {
constexpr size_t kSequenceItemsReserve = 4;
}

// Each growth is a separate array, so cores already handed out keep their addresses; handles,
// _active and sequences hold raw pointers to them.
void TweenManager::Grow(Pool& pool, int count, bool isSequence) {
    if (count <= 0)
        return;
    auto chunk = std::make_unique<Detail::TweenCore[]>(static_cast<size_t>(count));
    // Makes room for every core of the pool, so the push_back in Release does not allocate.
    pool.free.reserve(static_cast<size_t>(pool.capacity + count));
    // Filled from the back because Take pops from the back: a count of 3 pushes 2, 1, 0, and core
    // 0 goes out first.
    for (int i = count; i-- > 0;) {
        chunk[i].manager = this;
        chunk[i].isSequence = isSequence;
        // Room for the few children a game sequence has (a move, a fade, a callback), so a core's
        // first use allocates nothing either; Release keeps it.
        if (isSequence)
            chunk[i].items.reserve(kSequenceItemsReserve);
        pool.free.push_back(&chunk[i]);
    }
    pool.chunks.push_back(std::move(chunk));
    pool.chunkSizes.push_back(count);
    pool.capacity += count;
}

Detail::TweenCore& TweenManager::Take(Pool& pool, bool isSequence) {
    if (pool.free.empty()) {
        // Half as much again, but at least 16: a capacity of 200 grows by 100, one of 20 by 16.
        const int grow = std::max(16, pool.capacity / 2);
        Log::Warning("Tween {} capacity {} reached: growing by {}", isSequence ? "sequences" : "tweeners",
                     pool.capacity, grow);
        Grow(pool, grow, isSequence);
    }
    Detail::TweenCore* core = pool.free.back();
    pool.free.pop_back();
    ++pool.inUse;
    core->inUse = true;
    core->kind = isSequence ? Detail::TweenKind::Sequence : Detail::TweenKind::Value;
    core->ease = isSequence ? Ease::Linear : _defaultEase;
    core->easeParam = EaseFunctions::DefaultParam(core->ease);
    // Advances one shared 32-bit generator, wrapping on overflow, so shakes started together get
    // different seeds and do not move alike.
    core->seed = (_seed = _seed * 1664525u + 1013904223u);
    if (_active.size() == _active.capacity())
        _active.reserve(_active.capacity() * 2 + 16);
    _active.push_back(core);
    return *core;
}

Detail::TweenCore& TweenManager::NewTweener() { return Take(_tweeners, false); }
Detail::TweenCore& TweenManager::NewSequence() { return Take(_sequences, true); }

// Children go back to their pools first, while the item list that names them still exists.
void TweenManager::Release(Detail::TweenCore& core) {
    for (auto& item : core.items)
        Release(*item.tween);
    core.cancelRegistration.Dispose();
    // Keep the storage of the vectors and the curve, so the next user does not allocate.
    auto path = std::move(core.path);
    auto lengths = std::move(core.pathLengths);
    auto items = std::move(core.items);
    auto curve = std::move(core.curve);
    path.clear();
    lengths.clear();
    items.clear();
    curve.Clear();
    // The raised version keeps old handles stale once the core is handed out again, so it has to
    // survive the reset below.
    const uint32_t version = core.version + 1;
    const bool isSequence = core.isSequence;
    // Puts every setting back to its default and destroys the callbacks along with whatever they
    // captured.
    core = Detail::TweenCore{};
    core.manager = this;
    core.version = version;
    core.isSequence = isSequence;
    core.path = std::move(path);
    core.pathLengths = std::move(lengths);
    core.items = std::move(items);
    core.curve = std::move(curve);
    Pool& pool = isSequence ? _sequences : _tweeners;
    --pool.inUse;
    pool.free.push_back(&core);
}

void TweenManager::KillCore(Detail::TweenCore& core, bool complete) {
    if (!core.IsAlive())
        return;
    // Endless tweens have no end to jump to. A tween that has not begun is started first, so that
    // its start and relative end values exist before Goto applies the end.
    if (complete && !core.complete && core.loops >= 0) {
        if (!core.started)
            Detail::Startup(core);
        Detail::Goto(core, core.FullDuration());
    }
    if (core.killed)
        return; // a completion callback killed it already
    // Set before onKill runs: handles are already stale inside that callback, and a second kill
    // from there returns at the top. Children run their onKill before the sequence runs its own.
    core.killed = true;
    core.playing = false;
    core.cancelRegistration.Dispose();
    for (auto& item : core.items)
        KillCore(*item.tween, false);
    Detail::Invoke(core.onKill);
    if (core.manager)
        core.manager->_needsCompact = true;
}

void TweenManager::Attach(PlayerLoop& loop) {
    // Leaving the old loop first keeps the manager on one loop at a time and stops a repeated
    // Attach from registering it twice.
    Detach();
    loop.AddSystem(PlayerLoopTiming::FixedUpdate, PlayerLoopOrder::Tweens, this);
    loop.AddSystem(PlayerLoopTiming::Update, PlayerLoopOrder::Tweens, this);
    loop.AddSystem(PlayerLoopTiming::LastPreLateUpdate, PlayerLoopOrder::Tweens, this);
    _loop = &loop;
}

void TweenManager::Detach() {
    if (!_loop)
        return;
    _loop->RemoveSystem(PlayerLoopTiming::FixedUpdate, this);
    _loop->RemoveSystem(PlayerLoopTiming::Update, this);
    _loop->RemoveSystem(PlayerLoopTiming::LastPreLateUpdate, this);
    _loop = nullptr;
}

void TweenManager::OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) {
    switch (timing) {
    case PlayerLoopTiming::FixedUpdate:
        // Both deltas are the fixed one, so ignoring the time scale changes nothing for Fixed
        // tweens.
        Update(UpdateType::Fixed, loop.FixedDeltaTime(), loop.FixedDeltaTime());
        break;
    case PlayerLoopTiming::Update:
        Update(UpdateType::Normal, loop.DeltaTime(), loop.UnscaledDeltaTime());
        break;
    case PlayerLoopTiming::LastPreLateUpdate:
        Update(UpdateType::Late, loop.DeltaTime(), loop.UnscaledDeltaTime());
        break;
    default:
        break;
    }
}

// Returns false when the tween must not be stepped. It runs for paused tweens too, so they also
// die with their target or link.
bool TweenManager::CheckLink(Detail::TweenCore& c) {
    if (c.hasTargetLife && c.targetLife.IsDestroyed()) {
        KillCore(c, false);
        return false;
    }
    if (!c.hasLink)
        return true;
    if (c.link.IsDestroyed()) {
        KillCore(c, false);
        return false;
    }
    const bool active = c.link.Get()->ActiveInHierarchy();
    switch (c.linkBehaviour) {
    case LinkBehaviour::KillOnDestroy:
        break;
    case LinkBehaviour::KillOnDisable:
        if (!active) {
            KillCore(c, false);
            return false;
        }
        break;
    case LinkBehaviour::PauseOnDisable:
    case LinkBehaviour::PauseOnDisablePlayOnEnable:
    case LinkBehaviour::PauseOnDisableRestartOnEnable:
        // Only a playing tween is marked as paused by its link; one the caller had paused
        // beforehand is therefore not resumed when the object is enabled again. Under
        // PauseOnDisable nothing here resumes the tween.
        if (!active && c.playing) {
            c.playing = false;
            c.pausedByLink = true;
            Detail::Invoke(c.onPause);
        } else if (active && c.pausedByLink && c.linkBehaviour != LinkBehaviour::PauseOnDisable) {
            c.pausedByLink = false;
            if (c.linkBehaviour == LinkBehaviour::PauseOnDisableRestartOnEnable)
                Detail::Rewind(c);
            c.playing = true;
            Detail::Invoke(c.onPlay);
        }
        break;
    }
    // onPause or onPlay may have killed the tween.
    return c.IsAlive();
}

void TweenManager::Step(Detail::TweenCore& c, float dt) {
    if (!c.playing)
        return;
    if (!c.delayComplete) {
        c.elapsedDelay += dt;
        if (c.elapsedDelay < c.delay)
            return;
        // The time left over after the delay goes into the first move: with a delay of 0.5 and
        // 0.48 already waited, a step of 0.05 plays 0.03.
        dt = c.elapsedDelay - c.delay;
        c.delayComplete = true;
    }
    if (!c.started) {
        Detail::Startup(c);
        if (!c.IsAlive())
            return;
    }
    Detail::Goto(c, c.moved ? c.fullPosition + dt : dt);
    // If a callback inside Goto has already killed the tween, KillCore returns without running
    // onKill again.
    if (c.complete && c.autoKill)
        KillCore(c, false);
}

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    ++_updating;
    // The count is fixed up front so tweens created by callbacks wait for the next update.
    // Indexing matters as well, since such a creation may reallocate _active.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Detail::TweenCore& c = *_active[i];
        if (!c.IsAlive() || c.parent || c.updateType != type)
            continue;
        if (!CheckLink(c))
            continue;
        Step(c, c.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    --_updating;
    // A callback may run another update inside this one; only the outermost compacts, as the outer
    // walk still relies on its indices and cores.
    if (_updating == 0 && _needsCompact)
        Compact();
}

void TweenManager::Compact() {
    _needsCompact = false;
    size_t out = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        Detail::TweenCore* c = _active[i];
        if (!c->inUse)
            continue; // released with its sequence earlier in this pass
        if (c->parent)
            continue; // owned by its sequence from now on
        if (c->killed) {
            Release(*c);
            continue;
        }
        // Survivors slide down in their old order; out never passes i, so no unread entry is
        // overwritten.
        _active[out++] = c;
    }
    _active.resize(out);
}

int TweenManager::Kill(const void* idOrTarget, bool complete) {
    // Tweens without an id or target hold null there, so null would otherwise match them.
    if (!idOrTarget)
        return 0;
    int killed = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        Detail::TweenCore& c = *_active[i];
        if (c.IsAlive() && !c.parent && (c.id == idOrTarget || c.target == idOrTarget)) {
            KillCore(c, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        Detail::TweenCore& c = *_active[i];
        if (c.IsAlive() && !c.parent) {
            KillCore(c, complete);
            ++killed;
        }
    }
    // Inside an update the cores must stay in place; the update compacts when it ends.
    if (_updating == 0)
        Compact();
    return killed;
}

int TweenManager::Complete(const void* idOrTarget) {
    int done = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        Detail::TweenCore& c = *_active[i];
        if (!c.IsAlive() || c.parent || c.complete || c.loops < 0 || (c.id != idOrTarget && c.target != idOrTarget))
            continue;
        // Startup captures the start values that Goto needs. A delay still running is skipped, not
        // waited out.
        if (!c.started)
            Detail::Startup(c);
        Detail::Goto(c, c.FullDuration());
        if (c.autoKill)
            KillCore(c, false);
        ++done;
    }
    return done;
}

// A tween waiting out its delay counts as playing; paused and completed ones do not.
bool TweenManager::IsTweening(const void* idOrTarget) const {
    for (const Detail::TweenCore* c : _active)
        if (c->IsAlive() && !c->parent && c->playing && !c->complete && (c->id == idOrTarget || c->target == idOrTarget))
            return true;
    return false;
}

// Counts paused tweens and completed ones kept alive, too. Killed cores can linger in _active
// until the next compaction, hence the check.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (const Detail::TweenCore* c : _active)
        n += (c->IsAlive() && !c->parent) ? 1 : 0;
    return n;
}

} // namespace Engine
