#pragma once

#include <cstdint>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenTypes.h"

namespace Engine {

class ICustomTweenPlugin;
class TweenManager;

namespace Detail {

/// What a tweener computes from its eased time.
enum class TweenKind : uint8_t {
    Value,    ///< lerp of up to four floats
    Rotation, ///< slerp between two rotations
    AxisAdd,  ///< start rotation combined with Euler(end * t), about local or world axes
    Jump,     ///< straight move plus hops along world up
    Punch,    ///< decaying oscillation around the start value
    Shake,    ///< decaying random offsets around the start value
    Path,     ///< along a polyline or a Catmull-Rom spline at constant speed
    Custom,   ///< a caller-given evaluator
    Callback, ///< zero-length entry of a sequence that runs onComplete
    Sequence,
};

struct TweenCore;

struct SequenceItem {
    TweenCore* tween = nullptr;
    float start = 0.0f;
};

using Callback = InlineFunction<void()>;
using Getter = InlineFunction<TweenValue()>;
using Setter = InlineFunction<void(const TweenValue&)>;
/// (start, end, eased t, plugin option) -> value.
using CustomEvaluator = InlineFunction<glm::vec4(const glm::vec4&, const glm::vec4&, float, float)>;

/// One pooled tween or sequence. Everything lives inline or in vectors whose capacity survives
/// recycling, so a warmed-up pool hands out tweens without allocating.
struct TweenCore {
    TweenManager* manager = nullptr;
    uint32_t version = 1;
    bool inUse = false;
    bool isSequence = false;
    TweenCore* parent = nullptr;

    // Settings.
    const void* id = nullptr;
    const void* target = nullptr;
    Ease ease = Ease::Linear;
    float easeParam = 1.0f;
    float easePeriod = 0.0f;
    AnimationCurve curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    bool relative = false;
    bool autoKill = true;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    bool hasLink = false;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    bool pausedByLink = false;
    Handle<GameObject> link;
    bool hasTargetLife = false;
    Handle<Component> targetLife; ///< the shortcut's target: the tween dies with it
    CancellationTokenRegistration cancelRegistration;

    // Play state.
    float duration = 0.0f;
    float elapsedDelay = 0.0f;
    bool delayComplete = true;
    bool started = false;
    bool moved = false; ///< Goto ran at least once since start or rewind
    bool playing = true;
    bool complete = false;
    bool killed = false;
    int completedLoops = 0;
    float position = 0.0f;
    float fullPosition = 0.0f;

    // Tweener data.
    TweenKind kind = TweenKind::Value;
    glm::vec4 startValue{0.0f};
    glm::vec4 endValue{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool worldAxis = false;
    float power = 0.0f;      ///< jump power
    int count = 1;           ///< jumps
    float vibrato = 10.0f;   ///< punch and shake
    float elasticity = 1.0f; ///< punch
    float randomness = 90.0f;
    bool fadeOut = true;
    uint32_t seed = 0;
    float pluginOption = 0.0f;
    PathType pathType = PathType::Linear;
    std::vector<glm::vec3> path;       ///< waypoints; [0] is the start once started
    std::vector<float> pathLengths;    ///< cumulative lengths at the sample points
    Getter getter;
    Setter setter;
    CustomEvaluator custom;
    const ICustomTweenPlugin* plugin = nullptr; ///< custom tweens with a plugin
    bool fromSet = false;                       ///< From fixed the start: Startup keeps it

    // Sequence data.
    std::vector<SequenceItem> items;
    float lastStart = 0.0f;

    // Callbacks.
    Callback onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill;

    /// Duration of all loops (a loop count of -1 counts once inside a sequence).
    float FullDuration() const { return duration * static_cast<float>(loops < 0 ? 1 : loops); }
    bool IsAlive() const { return inUse && !killed; }
};

/// Moves a tween to `to` seconds of its loops (delay excluded), applying values and firing its
/// callbacks; sequences move their children. Marks `complete` when the last loop ends.
void Goto(TweenCore& core, float to);
/// Captures start values and runs onStart.
void Startup(TweenCore& core);
/// Back to the start: values at time 0, loops and completion cleared.
void Rewind(TweenCore& core);
/// Runs a callback, logging instead of letting an exception escape into the frame loop.
void Invoke(const Callback& callback);

} // namespace Detail
} // namespace Engine
