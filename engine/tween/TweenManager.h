#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class Tween;
class Sequence;

/// Owns every tween and sequence: the pools, the running list and the updates.
///
/// Pools: tweeners and sequences come from two pools sized by SetCapacity (the game sets
/// 1400/1400). A killed tween goes back to its pool at the end of the next update, so a warmed-up
/// game creates, runs and kills tweens without allocating; running tweens never allocate per
/// frame. When a pool runs dry it grows (one warning per growth) instead of failing.
///
/// Updates: Attach registers the manager on a PlayerLoop at FixedUpdate (Fixed tweens, fixed
/// delta), Update (Normal tweens) and LastPreLateUpdate (Late tweens). Each tween advances by
/// the scaled delta, or the unscaled one when it was set to ignore the time scale. Tweens made
/// during an update first move at the next update of their type.
///
/// Current(): the manager that the Tweens factory functions use; set by whoever owns the frame
/// loop (the app, a test fixture). Main thread only.
class TweenManager : public IPlayerLoopSystem {
public:
    static constexpr int DefaultTweenersCapacity = 200;
    static constexpr int DefaultSequencesCapacity = 50;

    TweenManager();
    ~TweenManager() override;

    /// The manager the Tweens functions use; throws InvalidOperationException when none is set.
    static TweenManager& Current();
    static TweenManager* TryCurrent() noexcept;
    /// Sets the current manager and returns the previous one.
    static TweenManager* SetCurrent(TweenManager* manager) noexcept;

    /// Grows the pools to hold at least this many tweeners and sequences without allocating.
    void SetCapacity(int tweeners, int sequences);
    int TweenersCapacity() const { return _tweeners.capacity; }
    int SequencesCapacity() const { return _sequences.capacity; }

    /// The ease new tweeners start with (OutQuad unless changed); sequences start Linear.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    /// Registers the updates on `loop` (see above); Detach removes them.
    void Attach(PlayerLoop& loop);
    void Detach();
    PlayerLoop* AttachedLoop() const { return _loop; }

    /// Advances every tween of `type` by `deltaTime` (or `unscaledDeltaTime` for tweens that
    /// ignore the time scale), then recycles killed tweens.
    void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);
    /// Advances the Manual tweens.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime) { Update(UpdateType::Manual, deltaTime, unscaledDeltaTime); }

    /// A fresh tweener / sequence core (used by the Tweens factory).
    Detail::TweenCore& NewTweener();
    Detail::TweenCore& NewSequence();

    /// Kills the running tweens whose id or target is `idOrTarget` (not those inside sequences);
    /// with `complete`, each first jumps to its end and runs its completion. Returns the count.
    int Kill(const void* idOrTarget, bool complete = false);
    /// Kills every tween.
    int KillAll(bool complete = false);
    /// Completes the tweens whose id or target is `idOrTarget`; returns the count.
    int Complete(const void* idOrTarget);
    /// True when a live, playing tween has that id or target.
    bool IsTweening(const void* idOrTarget) const;
    /// Live top-level tweens and sequences (killed ones excluded).
    int ActiveCount() const;
    /// Cores handed out and not yet recycled, for tests.
    int TweenersInUse() const { return _tweeners.inUse; }
    int SequencesInUse() const { return _sequences.inUse; }

    void OnPlayerLoop(PlayerLoop& loop, PlayerLoopTiming timing) override;

    /// Kills a core (and its children): runs onKill; with `complete` first completes it.
    static void KillCore(Detail::TweenCore& core, bool complete);

private:
    struct Pool {
        std::vector<std::unique_ptr<Detail::TweenCore[]>> chunks;
        std::vector<int> chunkSizes;
        std::vector<Detail::TweenCore*> free;
        int capacity = 0;
        int inUse = 0;
    };

    void Grow(Pool& pool, int count, bool isSequence);
    Detail::TweenCore& Take(Pool& pool, bool isSequence);
    void Release(Detail::TweenCore& core);
    void Step(Detail::TweenCore& core, float deltaTime);
    bool CheckLink(Detail::TweenCore& core);
    void Compact();

    Pool _tweeners;
    Pool _sequences;
    std::vector<Detail::TweenCore*> _active;
    Ease _defaultEase = Ease::OutQuad;
    PlayerLoop* _loop = nullptr;
    uint32_t _seed = 0x2545F491u;
    int _updating = 0;
    bool _needsCompact = false;
};

} // namespace Engine
