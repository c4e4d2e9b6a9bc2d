#pragma once

#include <utility>

#include "engine/tween/Tween.h"

namespace Engine {

/// A timeline of tweens, intervals and callbacks that plays as one tween (Tweens::Sequence()).
/// Children are positioned when added: Append after everything so far, Join at the start of the
/// last added tween, Insert at a time, Prepend before everything (pushing the rest later).
/// A child's delay shifts its place; its own loops play inside its slot (endless becomes one).
/// The sequence owns its children: they run only through it and die with it. Children capture
/// their start values when the timeline first reaches them, so a tween that follows another on
/// the same property starts where the first ended. Callbacks run when the timeline passes their
/// time going forward. The sequence's ease (Linear by default) shapes its whole timeline.
/// Adding to a sequence that has started, or adding a dead or already nested tween, is ignored
/// with a warning.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(Detail::TweenCore* core) : Tween(core) {}

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

    template <typename F>
    Sequence& AppendCallback(F&& f) {
        if (auto* c = Core())
            InsertCallbackCore(c->duration, Detail::Callback(std::forward<F>(f)));
        return *this;
    }
    template <typename F>
    Sequence& InsertCallback(float atSeconds, F&& f) {
        InsertCallbackCore(atSeconds, Detail::Callback(std::forward<F>(f)));
        return *this;
    }

private:
    bool CanAdd(Detail::TweenCore*& seq, Detail::TweenCore*& child, const Tween& tween) const;
    void Place(Detail::TweenCore& seq, Detail::TweenCore& child, float start);
    void InsertCallbackCore(float atSeconds, Detail::Callback callback);
};

} // namespace Engine
