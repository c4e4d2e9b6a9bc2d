/*
 * Implements the tween handle, the wait on a tween, and the building of sequences. Each operation
 * first resolves the handle with Core(), and a handle without a core makes setters do nothing and
 * getters return zero, null or false. Setters write straight into the core, while playback
 * controls go on to the manager or to the Detail functions and ignore a tween that has a parent.
 * Sequence methods turn every addition into a timed item on the parent core, which is possible
 * only until the sequence starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/CustomTweenPlugin.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {

/// Waits on the frame loop until the tween is complete or dead.
class TweenWaiter final : public PlayerLoopWaiter {
public:
    TweenWaiter(Tween tween, PlayerLoopTiming timing, CancellationToken token, PlayerLoop* loop)
        : PlayerLoopWaiter(timing, std::move(token), loop), _tween(tween) {}

protected:
    bool IsReadyAtOnce() const override { return Done(); }
    bool Poll(PlayerLoop&) override { return Done(); }

private:
    // A killed tween counts as done too; otherwise a wait on it would never end.
    bool Done() const { return !_tween.IsActive() || _tween.IsComplete(); }
    Tween _tween;
};

// Chooses the loop phase in which a wait is polled, following the tween's own update type.
PlayerLoopTiming TimingOf(UpdateType type) {
    switch (type) {
    case UpdateType::Fixed:
        return PlayerLoopTiming::FixedUpdate;
    case UpdateType::Late:
        return PlayerLoopTiming::LastPreLateUpdate;
    default:
        return PlayerLoopTiming::Update;
    }
}

} // namespace

bool Tween::IsPlaying() const {
    auto* c = Core();
    // The playing flag alone is not enough, since it may still be set on a completed tween.
    return c && c->playing && !c->complete;
}

bool Tween::IsComplete() const {
    auto* c = Core();
    return c && c->complete;
}

float Tween::Duration(bool includeLoops) const {
    auto* c = Core();
    if (!c)
        return 0.0f;
    return includeLoops ? c->FullDuration() : c->duration;
}

float Tween::Elapsed(bool includeLoops) const {
    auto* c = Core();
    if (!c)
        return 0.0f;
    return includeLoops ? c->fullPosition : c->position;
}

int Tween::CompletedLoops() const {
    auto* c = Core();
    return c ? c->completedLoops : 0;
}

int Tween::Loops() const {
    auto* c = Core();
    return c ? c->loops : 0;
}

float Tween::Delay() const {
    auto* c = Core();
    return c ? c->delay : 0.0f;
}

const void* Tween::Id() const {
    auto* c = Core();
    return c ? c->id : nullptr;
}

const void* Tween::Target() const {
    auto* c = Core();
    return c ? c->target : nullptr;
}

// The shorter overloads fill in defaults and end in the three-argument form, where a period of 0
// makes Elastic choose its own.
Tween& Tween::SetEase(Ease ease) { return SetEase(ease, EaseFunctions::DefaultParam(ease), 0.0f); }

Tween& Tween::SetEase(Ease ease, float param) { return SetEase(ease, param, 0.0f); }

Tween& Tween::SetEase(Ease ease, float param, float period) {
    if (auto* c = Core()) {
        // Unset is resolved now, so a later change of the manager's default does not reach this
        // tween.
        c->ease = ease == Ease::Unset ? (c->isSequence ? Ease::Linear : c->manager->DefaultEase()) : ease;
        c->easeParam = param;
        c->easePeriod = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto* c = Core()) {
        c->ease = Ease::Custom;
        c->curve = curve;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (auto* c = Core()) {
        // Any negative count is stored as -1 and 0 becomes 1, so -5 means endless. A nested tween
        // cannot be endless because its parent needs a finite length.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        if (c->parent && c->loops < 0)
            c->loops = 1;
        c->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) {
        c->delay = std::max(0.0f, seconds);
        // The delay may change while it is running. With 0.5 seconds already waited, a new delay
        // of 0.3 counts as over, while 2 makes the tween wait again.
        c->delayComplete = c->delay <= 0.0f || c->elapsedDelay >= c->delay;
    }
    return *this;
}

Tween& Tween::SetId(const void* id) {
    if (auto* c = Core())
        c->id = id;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (auto* c = Core())
        c->target = target;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Core())
        c->relative = relative;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* c = Core())
        c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool ignoreTimeScale) {
    if (auto* c = Core()) {
        c->updateType = type;
        c->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

Tween& Tween::SetLink(GameObject* object, LinkBehaviour behaviour) {
    if (auto* c = Core()) {
        // Passing null removes the link: the flag is cleared and the handle emptied.
        c->hasLink = object != nullptr;
        c->link = object ? object->GetHandle() : Handle<GameObject>();
        c->linkBehaviour = behaviour;
    }
    return *this;
}

Tween& Tween::WithCancellation(const CancellationToken& token) {
    if (auto* c = Core()) {
        // A token that can never be cancelled returns early and leaves an earlier registration in
        // place.
        if (!token.CanBeCanceled())
            return *this;
        // Drops the previous registration, so only the latest token can kill the tween.
        c->cancelRegistration.Dispose();
        // The callback keeps a handle rather than the core pointer, so Kill resolves it again and
        // does nothing if the core is gone.
        Tween self = *this;
        // On an already cancelled token this kills at once.
        c->cancelRegistration = token.Register([self]() mutable { self.Kill(); });
    }
    return *this;
}

Tween& Tween::SetPluginOption(float value) {
    if (auto* c = Core())
        c->pluginOption = value;
    return *this;
}

float Tween::PluginOption() const {
    auto* c = Core();
    return c ? c->pluginOption : 0.0f;
}

namespace {

// The plain 3D-vector behaviour, for custom tweens made with an evaluator instead of a plugin.
class PlainCustomPlugin final : public ICustomTweenPlugin {
public:
    glm::vec3 EvaluateAndApply(const CustomTweenValues& v, float, float easedT) const override {
        return v.start + v.change * easedT;
    }
};

// The shared gate for both From overloads. A non-null result means the core exists, has not
// started and has a getter and setter, so callers need no further tests. The fallback plugin is
// static because its address is handed out.
const ICustomTweenPlugin* FromPlugin(Detail::TweenCore* c) {
    static const PlainCustomPlugin plain;
    if (!c || c->kind != Detail::TweenKind::Custom || c->started || !c->getter || !c->setter) {
        Log::Warning("From applies to custom 3D tweens that have not started");
        return nullptr;
    }
    return c->plugin ? c->plugin : &plain;
}

} // namespace

Tween& Tween::From(bool isRelative) {
    auto* c = Core();
    if (const ICustomTweenPlugin* plugin = FromPlugin(c)) {
        // With the base plugin, a getter value of 2 and an end of 10 become start 10 and end 2.
        // When relative, the start is 10 + 2 = 12. The setter then shows the start at once.
        CustomTweenValues values{glm::vec3(c->startValue), glm::vec3(c->endValue), glm::vec3(0.0f)};
        const glm::vec3 current = plugin->ConvertToStartValue(glm::vec3(c->getter().v));
        const glm::vec3 set = plugin->SetFrom(values, current, isRelative);
        c->startValue = glm::vec4(values.start, 0.0f);
        c->endValue = glm::vec4(values.end, 0.0f);
        c->fromSet = true;
        TweenValue value;
        value.v = glm::vec4(set, 0.0f);
        c->setter(value);
    }
    return *this;
}

Tween& Tween::From(const glm::vec3& fromValue, bool setImmediately, bool isRelative) {
    auto* c = Core();
    if (const ICustomTweenPlugin* plugin = FromPlugin(c)) {
        // The start a relative from is an offset of: where the value stands now.
        const glm::vec3 current = plugin->ConvertToStartValue(glm::vec3(c->getter().v));
        // With the base plugin, a current value of 5 and a relative from of 3 give a start of 8.
        // Only the start is written back; the end in the core stays as it was.
        CustomTweenValues values{current, glm::vec3(c->endValue), glm::vec3(0.0f)};
        const bool set = plugin->SetFrom(values, fromValue, setImmediately, isRelative);
        c->startValue = glm::vec4(values.start, 0.0f);
        c->fromSet = true;
        if (set) {
            TweenValue value;
            value.v = glm::vec4(fromValue, 0.0f);
            c->setter(value);
        }
    }
    return *this;
}

void Tween::Kill(bool complete) {
    auto* c = Core();
    // A nested tween belongs to its sequence's timeline, so it cannot be killed on its own.
    if (!c || c->parent)
        return;
    TweenManager::KillCore(*c, complete);
}

void Tween::Pause() {
    auto* c = Core();
    // Returning when already paused means onPause fires only on a real change of state; Play does
    // the same for onPlay.
    if (!c || c->parent || !c->playing)
        return;
    c->playing = false;
    Detail::Invoke(c->onPause);
}

void Tween::Play() {
    auto* c = Core();
    if (!c || c->parent || c->playing)
        return;
    c->playing = true;
    // An explicit Play clears the mark that the link had paused the tween.
    c->pausedByLink = false;
    Detail::Invoke(c->onPlay);
}

void Tween::Restart() {
    auto* c = Core();
    if (!c || c->parent)
        return;
    // Play fires onPlay only if the tween is not playing after the rewind.
    Detail::Rewind(*c);
    Play();
}

void Tween::Rewind() {
    auto* c = Core();
    if (!c || c->parent)
        return;
    Detail::Rewind(*c);
    Pause();
}

void Tween::Complete() {
    auto* c = Core();
    // An endless tween has no final position to jump to, so the call is ignored.
    if (!c || c->parent || c->complete || c->loops < 0)
        return;
    // A tween may be completed before its first update, so it is started here before it is moved.
    if (!c->started)
        Detail::Startup(*c);
    Detail::Goto(*c, c->FullDuration());
    // The tween already stands at its end, so it is killed without asking for completion again.
    if (c->autoKill)
        TweenManager::KillCore(*c, false);
}

void Tween::Goto(float seconds, bool andPlay) {
    auto* c = Core();
    if (!c || c->parent)
        return;
    if (!c->started)
        Detail::Startup(*c);
    // Jumping to a position skips whatever is left of the delay.
    c->delayComplete = true;
    Detail::Goto(*c, std::max(0.0f, seconds));
    // When andPlay is false the playing state is left alone; a running tween keeps running.
    if (andPlay)
        Play();
}

Task<> Tween::AwaitAsync(CancellationToken token) const {
    // The coroutine can outlive the handle it was called on, so it works on its own copy.
    Tween self = *this;
    auto* c = self.Core();
    // Nothing is left to wait for, but a cancelled token still throws rather than reporting
    // success.
    if (!c) {
        token.ThrowIfCancellationRequested();
        co_return;
    }
    // A nested tween is advanced by its parent, so its own update type is not used and the wait is
    // polled in Update.
    const PlayerLoopTiming timing = TimingOf(c->parent ? UpdateType::Normal : c->updateType);
    PlayerLoop* loop = c->manager ? c->manager->AttachedLoop() : nullptr;
    // Cancelling stops the wait and also asks the tween to die; on a nested tween that Kill has no
    // effect.
    CancellationTokenRegistration registration;
    if (token.CanBeCanceled())
        registration = token.Register([self]() mutable { self.Kill(); });
    try {
        co_await TweenWaiter(self, timing, token, loop);
    } catch (...) {
        // Disposed on both ways out, so a later cancel cannot kill a tween that is still alive
        // after the wait.
        registration.Dispose();
        throw;
    }
    registration.Dispose();
}

// --- Sequence -------------------------------------------------------------------------------

bool Sequence::CanAdd(Detail::TweenCore*& seq, Detail::TweenCore*& child, const Tween& tween) const {
    // Both outputs are written even on failure, so callers may use them only after true. A dead
    // sequence fails silently, while the other refusals log a warning.
    seq = Core();
    child = tween.Core();
    if (!seq)
        return false;
    if (seq->started) {
        Log::Warning("A sequence that has started cannot take more tweens");
        return false;
    }
    if (!child || child->parent || child == seq || child->started) {
        Log::Warning("Only a fresh tween that is in no other sequence can be added to a sequence");
        return false;
    }
    return true;
}

// Expects start to include the child's delay already, which is why the delay is cleared here.
// Setting the parent disables the child's own playback controls.
void Sequence::Place(Detail::TweenCore& seq, Detail::TweenCore& child, float start) {
    child.parent = &seq;
    child.delay = 0.0f;
    child.delayComplete = true;
    // Must come before FullDuration is read below, so that the sequence gets a finite length.
    if (child.loops < 0)
        child.loops = 1;
    // Items stay sorted by start, and items with equal starts keep the order in which they were
    // added.
    auto at = std::upper_bound(seq.items.begin(), seq.items.end(), start,
                               [](float s, const Detail::SequenceItem& item) { return s < item.start; });
    seq.items.insert(at, Detail::SequenceItem{&child, start});
    seq.lastStart = start;
    // A child inside the current length does not extend it: with duration 2, a child of length 3
    // placed at 1 gives 4, while one of length 0.5 leaves 2.
    seq.duration = std::max(seq.duration, start + child.FullDuration());
}

// With duration 2, a child with delay 0.5 and length 1 starts at 2.5 and the sequence grows to
// 3.5.
Sequence& Sequence::Append(Tween tween) {
    Detail::TweenCore* seq;
    Detail::TweenCore* child;
    if (CanAdd(seq, child, tween))
        Place(*seq, *child, seq->duration + child->delay);
    return *this;
}

// The last start includes that tween's delay, so after a tween placed at 2.5 a joined one without
// a delay starts at 2.5 as well.
Sequence& Sequence::Join(Tween tween) {
    Detail::TweenCore* seq;
    Detail::TweenCore* child;
    if (CanAdd(seq, child, tween))
        Place(*seq, *child, seq->lastStart + child->delay);
    return *this;
}

// The inserted tween becomes the one that a following Join lines up with.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    Detail::TweenCore* seq;
    Detail::TweenCore* child;
    if (CanAdd(seq, child, tween))
        Place(*seq, *child, std::max(0.0f, atSeconds) + child->delay);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    Detail::TweenCore* seq;
    Detail::TweenCore* child;
    if (!CanAdd(seq, child, tween))
        return *this;
    // Computed before Place clears the delay. A delay of 0.5 and a length of 1 push the rest back
    // by 1.5, and the child starts at 0.5. Moving all items equally keeps them sorted.
    const float shift = child->delay + child->FullDuration();
    for (auto& item : seq->items)
        item.start += shift;
    seq->duration += shift;
    Place(*seq, *child, child->delay);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = Core();
    // An interval is no item, only extra length, so the next Append starts after it while Join
    // still refers to the last tween.
    if (seq && !seq->started)
        seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* seq = Core();
    if (!seq || seq->started)
        return *this;
    const float shift = std::max(0.0f, seconds);
    for (auto& item : seq->items)
        item.start += shift;
    seq->duration += shift;
    // Moved along with the items, so a later Join still meets the same tween.
    seq->lastStart += shift;
    return *this;
}

void Sequence::InsertCallbackCore(float atSeconds, Detail::Callback callback) {
    auto* seq = Core();
    if (!seq || seq->started) {
        if (seq)
            Log::Warning("A sequence that has started cannot take more callbacks");
        return;
    }
    // The callback becomes an item of its own kind, so it shares the sorted timeline with the
    // tweens; the function is kept in onComplete.
    Detail::TweenCore& entry = seq->manager->NewTweener();
    entry.kind = Detail::TweenKind::Callback;
    entry.onComplete = std::move(callback);
    const float last = seq->lastStart;
    Place(*seq, entry, std::max(0.0f, atSeconds));
    seq->lastStart = last; // a callback is not something to Join to
}

} // namespace Engine
