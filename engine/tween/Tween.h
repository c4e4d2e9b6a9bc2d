#pragma once

#include <cstdint>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/tween/TweenCore.h"

namespace Engine {

class GameObject;
class TweenManager;

/// A handle to a running tween or sequence. Tweens are pooled: once a tween is killed (at its end
/// with auto-kill, by Kill, by its link or its token) the handle goes stale and every call on it
/// does nothing (queries answer "not active"). Copy freely. Setters return the handle for chaining
/// and belong before the tween first moves; callbacks are stored inline (no allocation; captures
/// up to 64 bytes).
class Tween {
public:
    Tween() = default;
    explicit Tween(Detail::TweenCore* core) : _core(core), _version(core ? core->version : 0) {}

    /// True until the tween is killed.
    bool IsActive() const { return Core() != nullptr; }
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one loop, or of all loops (-1 loops: infinite gives one loop's length).
    float Duration(bool includeLoops = true) const;
    /// Seconds played (delay excluded), within the current loop or over all loops.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    const void* Id() const;
    const void* Target() const;

    Tween& SetEase(Ease ease);
    /// Back: overshoot; Elastic: amplitude; Flash: number of flashes (see EaseFunctions).
    Tween& SetEase(Ease ease, float param);
    Tween& SetEase(Ease ease, float param, float period);
    /// An authored curve over normalised time 0..1 (copied).
    Tween& SetEase(const AnimationCurve& curve);
    /// `loops` plays (-1: endlessly) of the given kind.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetId(const void* id);
    Tween& SetTarget(const void* target);
    /// The end value is an offset from the value at start.
    Tween& SetRelative(bool relative = true);
    /// False keeps a completed tween alive (Restart/Rewind it; Kill it yourself).
    Tween& SetAutoKill(bool autoKill);
    Tween& SetUpdate(UpdateType type, bool ignoreTimeScale = false);
    /// Runs on unscaled time (true) in the Normal update.
    Tween& SetUpdate(bool ignoreTimeScale) { return SetUpdate(UpdateType::Normal, ignoreTimeScale); }
    /// Ties the tween to `object`: it dies (without completing) when the object is destroyed,
    /// and follows `behaviour` when the object is disabled.
    Tween& SetLink(GameObject* object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    /// Kills the tween (without completing) when `token` is cancelled.
    Tween& WithCancellation(const CancellationToken& token);
    /// The option a custom evaluator receives (Tweens::ToCustom).
    Tween& SetPluginOption(float value);
    float PluginOption() const;
    /// Custom 3D tweens (Tweens::ToCustom) only, before the tween first moves: plays from the end
    /// value to where the value stands now. The start becomes the end given at creation (plus the
    /// current value when `isRelative`), the end the current value, and the value is set to the
    /// start at once. Other tweens ignore it with a warning.
    Tween& From(bool isRelative = false);
    /// Custom 3D tweens only, before the tween first moves: plays from `fromValue` (an offset from
    /// the current value when `isRelative`) to the end; with `setImmediately` the value is set to
    /// `fromValue` at once.
    Tween& From(const glm::vec3& fromValue, bool setImmediately = true, bool isRelative = false);

    template <typename F> Tween& OnStart(F&& f) { return Set(&Detail::TweenCore::onStart, std::forward<F>(f)); }
    template <typename F> Tween& OnPlay(F&& f) { return Set(&Detail::TweenCore::onPlay, std::forward<F>(f)); }
    template <typename F> Tween& OnPause(F&& f) { return Set(&Detail::TweenCore::onPause, std::forward<F>(f)); }
    template <typename F> Tween& OnUpdate(F&& f) { return Set(&Detail::TweenCore::onUpdate, std::forward<F>(f)); }
    template <typename F> Tween& OnStepComplete(F&& f) { return Set(&Detail::TweenCore::onStepComplete, std::forward<F>(f)); }
    template <typename F> Tween& OnComplete(F&& f) { return Set(&Detail::TweenCore::onComplete, std::forward<F>(f)); }
    /// Runs whenever the tween dies: at its end (after OnComplete), or when killed.
    template <typename F> Tween& OnKill(F&& f) { return Set(&Detail::TweenCore::onKill, std::forward<F>(f)); }

    /// Kills the tween; with `complete` it first jumps to its end and runs OnComplete
    /// (endless tweens are not completed). Tweens inside a sequence die with their sequence only.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    /// Back to the start (delay included) and playing.
    void Restart();
    /// Back to the start and paused.
    void Rewind();
    /// Jumps to the end (not for endless tweens) and, with auto-kill, dies.
    void Complete();
    /// Moves to `seconds` (all loops, delay excluded); keeps the play state unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    /// A task that completes when the tween completes or dies. Cancelling `token` kills the
    /// tween and ends the task with OperationCanceledException. A stale handle completes at once.
    /// It resumes at the frame-loop timing of the tween's update, on the loop the manager is
    /// attached to (PlayerLoop::Current() when it is not attached).
    Task<> AwaitAsync(CancellationToken token = {}) const;

    friend bool operator==(const Tween& a, const Tween& b) { return a._core == b._core && a._version == b._version; }

    /// The live core, or null when the handle is stale (used by the factory and sequences).
    Detail::TweenCore* Core() const {
        return (_core && _core->version == _version && _core->IsAlive()) ? _core : nullptr;
    }

private:
    template <typename F>
    Tween& Set(Detail::Callback Detail::TweenCore::*slot, F&& f) {
        if (auto* c = Core())
            c->*slot = std::forward<F>(f);
        return *this;
    }

    Detail::TweenCore* _core = nullptr;
    uint32_t _version = 0;
};

} // namespace Engine
