/*
 * Computes where a tween stands at a given time and applies it. Startup reads the current value
 * through the getter and settles the start and end; Goto turns seconds into a loop and a position,
 * and Apply eases that position, computes the value for the tween's kind and passes it to the
 * setter. For a sequence, Goto goes through MoveSequence and RunSequence, which call Startup and
 * Goto on the children. Startup has to come before the first Goto, and callbacks run through
 * Invoke.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tween/CustomTweenPlugin.h"
#include "engine/scene/Rotation.h"

namespace Engine::Detail {

namespace {

constexpr int PathSamplesPerSegment = 16;
constexpr int MaxLoopsPerStep = 1000; // a huge step over tiny loops must not spin the frame

// Mixes the bits so that neighbouring seeds give unrelated results. The same input gives the same
// output, which lets a shake be recomputed for any time.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Maps the low 24 bits to -1..1, ends included: 0 gives -1 and 0xffffff gives 1. A float holds
// integers of that size exactly.
float Unit(uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f; }

glm::vec3 RandomDirection(uint32_t seed) {
    glm::vec3 d(Unit(Hash(seed)), Unit(Hash(seed + 1)), Unit(Hash(seed + 2)));
    const float len = glm::length(d);
    // A vector too short to normalise is replaced by the x axis, avoiding a division by almost
    // zero.
    return len < 1e-4f ? glm::vec3(1, 0, 0) : d / len;
}

float EasedTime(const TweenCore& c, float position) {
    // A tween without length counts as finished, which also avoids dividing by zero.
    if (c.duration <= 0.0f)
        return 1.0f;
    const float t = position / c.duration;
    if (c.ease == Ease::Custom)
        return c.curve.Length() > 0 ? c.curve.Evaluate(t) : t;
    return EaseFunctions::Evaluate(c.ease, t, c.easeParam, c.easePeriod);
}

// The curve passes through p1 at s = 0 and p2 at s = 1; p0 and p3 only shape the bend between
// them.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

// The point at spline parameter u in [0, 1] over all segments.
glm::vec3 PathPoint(const TweenCore& c, float u) {
    const auto& p = c.path;
    const int segments = static_cast<int>(p.size()) - 1;
    if (segments <= 0)
        return p.empty() ? glm::vec3(0.0f) : p[0];
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(segments);
    // At u = 1 the index would run past the last segment, so it is held there with s = 1. With 4
    // points, u = 0.5 gives x = 1.5: halfway between points 1 and 2.
    const int i = std::min(static_cast<int>(x), segments - 1);
    const float s = x - static_cast<float>(i);
    if (c.pathType == PathType::Linear)
        return glm::mix(p[i], p[i + 1], s);
    // The first and last segments lack an outer neighbour, so the end point itself stands in for
    // it.
    const glm::vec3& p0 = p[i > 0 ? i - 1 : 0];
    const glm::vec3& p3 = p[i + 2 <= segments ? i + 2 : segments];
    return CatmullRom(p0, p[i], p[i + 1], p3, s);
}

// Entry k holds the length from the start to u = k / samples, summed over short chords. It has to
// be rebuilt whenever the waypoints change, since PathAtDistance looks distances up in it.
void BuildPathLengths(TweenCore& c) {
    c.pathLengths.clear();
    const int segments = static_cast<int>(c.path.size()) - 1;
    if (segments <= 0)
        return;
    const int samples = segments * PathSamplesPerSegment;
    c.pathLengths.push_back(0.0f);
    glm::vec3 prev = PathPoint(c, 0.0f);
    float total = 0.0f;
    for (int k = 1; k <= samples; ++k) {
        const glm::vec3 point = PathPoint(c, static_cast<float>(k) / static_cast<float>(samples));
        total += glm::length(point - prev);
        c.pathLengths.push_back(total);
        prev = point;
    }
}

// The point at fraction t of the path's length (constant speed).
glm::vec3 PathAtDistance(const TweenCore& c, float t) {
    if (c.pathLengths.size() < 2)
        return c.path.empty() ? glm::vec3(0.0f) : c.path.back();
    const float total = c.pathLengths.back();
    if (total <= 0.0f)
        return c.path.back();
    const float d = std::clamp(t, 0.0f, 1.0f) * total;
    // Finds the sample pair enclosing d and interpolates between them. With lengths 0, 1, 3 and t
    // = 0.5, d is 1.5, k is 2 and local is 0.25, so u = 1.25 / 2 = 0.625. Keeping k at 1 or more
    // makes k - 1 valid when d is 0.
    const auto it = std::lower_bound(c.pathLengths.begin(), c.pathLengths.end(), d);
    const size_t k = std::max<size_t>(1, std::min<size_t>(it - c.pathLengths.begin(), c.pathLengths.size() - 1));
    const float a = c.pathLengths[k - 1];
    const float b = c.pathLengths[k];
    const float local = b > a ? (d - a) / (b - a) : 0.0f;
    const float samples = static_cast<float>(c.pathLengths.size() - 1);
    return PathPoint(c, (static_cast<float>(k - 1) + local) / samples);
}

// Interpolates between points derived from the seed alone, without stored state, so moving
// backward retraces the same offsets. The vibrato is points per second: 10 over 0.5 seconds gives
// 5.
glm::vec3 ShakeOffset(const TweenCore& c, float t) {
    const int points = std::max(2, static_cast<int>(std::round(c.vibrato * std::max(c.duration, 0.1f))));
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points);
    const int i = std::min(static_cast<int>(x), points - 1);
    const float s = x - static_cast<float>(i);
    const glm::vec3 base = RandomDirection(c.seed);
    const glm::vec3 strength(c.endValue);
    auto pointAt = [&](int k) -> glm::vec3 {
        // Both ends are zero, so the shake starts from the start value and settles back on it.
        if (k <= 0 || k >= points)
            return glm::vec3(0.0f);
        const float sign = (k % 2 == 0) ? -1.0f : 1.0f;
        // The alternating sign swings from side to side along base, and randomness bends each
        // swing away from it: 0 stays on the line, 90 adds half a random unit vector.
        glm::vec3 dir = sign * base + (c.randomness / 180.0f) * RandomDirection(c.seed + 7919u * static_cast<uint32_t>(k));
        const float len = glm::length(dir);
        dir = len < 1e-4f ? base : dir / len;
        const float fade = c.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(points) : 1.0f;
        return dir * strength * fade;
    };
    return glm::mix(pointAt(i), pointAt(i + 1), s);
}

void Apply(TweenCore& c, float evalPosition, int loopIndex) {
    if (!c.setter)
        return;
    const float e = EasedTime(c, evalPosition);
    TweenValue out;
    switch (c.kind) {
    case TweenKind::Value: {
        glm::vec4 start = c.startValue;
        // Each finished loop shifts the start by one full change: from 0 to 10, loop 2 starts at
        // 20 and stands at 25 when e is 0.5.
        if (c.loopType == LoopType::Incremental)
            start += (c.endValue - c.startValue) * static_cast<float>(loopIndex);
        out.v = start + (c.endValue - c.startValue) * e;
        break;
    }
    case TweenKind::Rotation:
        out.q = glm::slerp(c.startRotation, c.endRotation, e);
        break;
    case TweenKind::AxisAdd: {
        // Scales the angles instead of using slerp, which would take a direct arc and lose full
        // turns. World axes multiply on the left, local axes on the right.
        const glm::quat delta = Rotation::Euler(glm::vec3(c.endValue) * e);
        out.q = c.worldAxis ? delta * c.startRotation : c.startRotation * delta;
        break;
    }
    case TweenKind::Jump: {
        const glm::vec3 line = glm::mix(glm::vec3(c.startValue), glm::vec3(c.endValue), e);
        const float hops = e * static_cast<float>(std::max(1, c.count));
        const float s = hops - std::floor(hops);
        // A parabola that is 0 at take-off and landing and 1 at mid-hop. With 2 jumps, e = 0.25
        // gives s = 0.5, the top of the first hop. Eases that overshoot add no extra hop.
        const float arc = (e >= 1.0f || e <= 0.0f) ? 0.0f : 4.0f * s * (1.0f - s);
        out.v = glm::vec4(line + glm::vec3(0.0f, c.power * arc, 0.0f), 0.0f);
        break;
    }
    case TweenKind::Punch: {
        // The vibrato counts half swings: 10 gives five to each side. Elasticity scales the swings
        // to the opposite side, so 0 removes them.
        float osc = std::sin(3.14159265f * c.vibrato * e);
        if (osc < 0.0f)
            osc *= c.elasticity;
        const float decay = std::max(0.0f, 1.0f - e);
        out.v = c.startValue + c.endValue * (osc * decay);
        break;
    }
    case TweenKind::Shake:
        out.v = c.startValue + glm::vec4(ShakeOffset(c, e), 0.0f);
        break;
    case TweenKind::Path:
        out.v = glm::vec4(PathAtDistance(c, e), 0.0f);
        break;
    case TweenKind::Custom:
        if (c.plugin) {
            const CustomTweenValues values{glm::vec3(c.startValue), glm::vec3(c.endValue),
                                           glm::vec3(c.endValue - c.startValue)};
            out.v = glm::vec4(c.plugin->EvaluateAndApply(values, c.pluginOption, e), 0.0f);
        } else {
            out.v = c.custom ? c.custom(c.startValue, c.endValue, e, c.pluginOption) : c.endValue;
        }
        break;
    case TweenKind::Callback:
    case TweenKind::Sequence:
        return;
    }
    c.setter(out);
}

// Turns a loop position into seconds on the children's timeline, applying the yoyo direction and
// the sequence's own ease. In loop 1 of a linear 2-second yoyo, position 0.5 maps to 1.5.
float Timeline(const TweenCore& c, int loopIndex, float position) {
    const bool backward = c.loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
    return EasedTime(c, backward ? c.duration - position : position) * c.duration;
}

void RunSequence(TweenCore& seq, float from, float to) {
    auto& items = seq.items;
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            TweenCore& child = *items[i].tween;
            const float start = items[i].start;
            if (child.kind == TweenKind::Callback) {
                // The range excludes from and includes to, so consecutive moves do not fire a
                // callback twice: 1 to 2 runs one placed at 2, and the next move from 2 does not.
                // Backward moves run none.
                if (from < start && start <= to)
                    Invoke(child.onComplete);
                continue;
            }
            if (to < start)
                continue;
            const float local = std::min(to - start, child.FullDuration());
            if (!child.started)
                Startup(child);
            else if (child.moved && local == child.fullPosition)
                continue;
            Goto(child, local);
        }
        return;
    }
    // Backward moves visit children in reverse, so where several drive the same value the earliest
    // is applied last. Children that never started have nothing to undo.
    for (size_t i = items.size(); i-- > 0;) {
        TweenCore& child = *items[i].tween;
        if (child.kind == TweenKind::Callback || !child.started)
            continue;
        const float local = std::clamp(to - items[i].start, 0.0f, child.FullDuration());
        if (child.moved && local == child.fullPosition)
            continue;
        Goto(child, local);
    }
}

// Runs the timeline from where it stands to `position` of loop `targetLoop`, finishing each loop
// on the way (restart loops rewind the children, yoyo loops turn round).
void MoveSequence(TweenCore& c, bool first, int targetLoop, float position, bool complete) {
    const float d = c.duration;
    // The first run begins before 0 so that callbacks placed at 0 fire as well.
    float prev = first ? -1.0f : Timeline(c, c.completedLoops, c.position);
    int loop = c.completedLoops;
    int guard = 0;
    while (loop < targetLoop && guard++ < MaxLoopsPerStep) {
        const float end = Timeline(c, loop, d);
        RunSequence(c, prev, end);
        Invoke(c.onStepComplete);
        ++loop;
        if (c.loopType == LoopType::Yoyo) {
            prev = end;
        } else {
            // Running back to 0 resets the children's completion, so they can complete again in
            // the next loop, and the -1 below lets callbacks at 0 fire again.
            RunSequence(c, end, 0.0f);
            prev = -1.0f;
        }
    }
    RunSequence(c, prev, Timeline(c, targetLoop, position));
    // The loop above stops short of the last loop, so that loop's step callback runs here, unless
    // the sequence was complete already.
    if (complete && !c.complete)
        Invoke(c.onStepComplete);
}

} // namespace

// After a failure the caller carries on as if the callback had returned, so a throwing onStart
// does not stop its tween.
void Invoke(const Callback& callback) {
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("Tween callback failed: {}", e.what());
    } catch (...) {
        Log::Error("Tween callback failed with an unknown error");
    }
}

void Startup(TweenCore& c) {
    // Rewind leaves this flag set, so a replay keeps the values captured here and does not run
    // onStart again.
    c.started = true;
    if (c.getter && !c.isSequence && c.kind != TweenKind::Callback) {
        const TweenValue current = c.getter();
        switch (c.kind) {
        case TweenKind::Rotation:
            c.startRotation = current.q;
            if (c.relative)
                c.endRotation = c.startRotation * c.endRotation;
            break;
        case TweenKind::AxisAdd:
            c.startRotation = current.q;
            // The end already is a turn added to the start, so the relative setting has no effect
            // here.
            break;
        case TweenKind::Path:
            c.startValue = current.v;
            if (c.relative)
                for (auto& p : c.path)
                    p += glm::vec3(current.v);
            // The current position becomes waypoint 0, after any relative shift so that it is not
            // shifted itself; the lengths are measured once it is in place.
            c.path.insert(c.path.begin(), glm::vec3(current.v));
            BuildPathLengths(c);
            break;
        case TweenKind::Punch:
        // The end value is a strength around the start, not a destination, so it is not made
        // relative.
        case TweenKind::Shake:
            c.startValue = current.v;
            break;
        case TweenKind::Custom: {
            if (c.fromSet)
                break;
            if (!c.plugin) {
                c.startValue = current.v;
                if (c.relative)
                    c.endValue += c.startValue;
                break;
            }
            CustomTweenValues values{c.plugin->ConvertToStartValue(glm::vec3(current.v)), glm::vec3(c.endValue),
                                     glm::vec3(c.endValue)};
            if (c.relative)
                c.plugin->SetRelativeEndValue(values);
            c.startValue = glm::vec4(values.start, 0.0f);
            c.endValue = glm::vec4(values.end, 0.0f);
            break;
        }
        default:
            c.startValue = current.v;
            // With a start of 3, a relative end of 5 becomes 8.
            if (c.relative)
                c.endValue += c.startValue;
            break;
        }
    }
    Invoke(c.onStart);
}

// With a duration of 2 and 3 loops, 5 seconds gives 2 finished loops and position 1; 6 seconds
// completes the tween with 3 loops and position 2.
void Goto(TweenCore& c, float to) {
    const float d = c.duration;
    int newLoops = 0;
    float newPos = 0.0f;
    bool complete = false;
    if (d <= 0.0f) {
        newLoops = c.loops < 0 ? 1 : std::max(1, c.loops);
        complete = true;
    } else if (c.loops > 0 && to >= d * static_cast<float>(c.loops)) {
        newLoops = c.loops;
        newPos = d;
        complete = true;
    } else {
        to = std::max(0.0f, to);
        newLoops = static_cast<int>(std::floor(to / d));
        newPos = to - static_cast<float>(newLoops) * d;
        // Rounding in the division can leave a whole duration over; it is carried into the next
        // loop.
        if (newPos >= d) {
            ++newLoops;
            newPos = 0.0f;
        }
    }
    const bool first = !c.moved;
    // A completed tween rests at the end of its last loop, whose index is one below the loop
    // count, and not at the start of another.
    const int targetLoop = complete ? newLoops - 1 : newLoops;

    if (c.isSequence) {
        MoveSequence(c, first, targetLoop, complete ? d : newPos, complete);
    } else {
        // Odd yoyo loops run backward, so a tween of two loops completes on its start value.
        const bool backward = c.loopType == LoopType::Yoyo && (targetLoop % 2 == 1);
        Apply(c, backward ? d - newPos : (complete ? d : newPos), std::max(0, targetLoop));
        // Moving backward makes this negative, so no step callbacks run.
        const int crossed = std::min(newLoops - c.completedLoops, MaxLoopsPerStep);
        for (int k = 0; k < crossed; ++k) {
            if (complete && c.complete)
                break;
            Invoke(c.onStepComplete);
        }
    }

    // Stored after the value is applied and the step callbacks have run, but before onUpdate and
    // onComplete, which therefore see the new position.
    c.moved = true;
    c.completedLoops = newLoops;
    c.position = newPos;
    c.fullPosition = complete ? c.FullDuration() : to;
    Invoke(c.onUpdate);
    // The flag keeps onComplete from running again when a finished tween is moved to its end once
    // more; moving it back before the end clears the flag.
    if (complete && !c.complete) {
        c.complete = true;
        Invoke(c.onComplete);
    } else if (!complete) {
        c.complete = false;
    }
}

void Rewind(TweenCore& c) {
    // A tween that has not moved has applied no value, so there is none to put back.
    if (c.started && c.moved) {
        if (c.isSequence) {
            RunSequence(c, Timeline(c, c.completedLoops, c.position), 0.0f);
        } else {
            Apply(c, 0.0f, 0);
        }
        for (auto& item : c.items) {
            // With moved cleared, RunSequence no longer skips a child that already stands at the
            // requested time, and the next play applies it again.
            item.tween->moved = false;
            item.tween->complete = false;
            item.tween->completedLoops = 0;
            item.tween->position = 0.0f;
            item.tween->fullPosition = 0.0f;
        }
    }
    c.moved = false;
    c.complete = false;
    c.completedLoops = 0;
    c.position = 0.0f;
    c.fullPosition = 0.0f;
    c.elapsedDelay = 0.0f;
    // The delay is waited out again on the next play. Whether the tween is playing is left for the
    // caller to set.
    c.delayComplete = c.delay <= 0.0f;
}

} // namespace Engine::Detail
