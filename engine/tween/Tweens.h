#pragma once

#include <span>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/CustomTweenPlugin.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class Transform;

/// Factory of tweens and sequences on TweenManager::Current(), plus the group operations.
/// Every tween starts at once (after its delay) on the Normal update, with the manager's default
/// ease (OutQuad), one loop and auto-kill; it captures its start value when it first moves.
/// Transform shortcuts set the transform as target and die with it (they never touch a
/// destroyed transform); link them to an object with SetLink for the disable behaviours.
class Tweens {
public:
    /// A tween of any value reached through a getter and a setter (floats, 2D/3D/4D vectors,
    /// colours as vec4). The callables are stored inline (captures up to 64 bytes).
    template <typename G, typename S>
    static Tween To(G getter, S setter, float end, float duration) {
        return Make(Detail::TweenKind::Value, glm::vec4(end, 0, 0, 0), duration,
                    [g = std::move(getter)]() { TweenValue v; v.v.x = g(); return v; },
                    [s = std::move(setter)](const TweenValue& v) { s(v.v.x); });
    }
    template <typename G, typename S>
    static Tween To(G getter, S setter, const glm::vec2& end, float duration) {
        return Make(Detail::TweenKind::Value, glm::vec4(end, 0, 0), duration,
                    [g = std::move(getter)]() { TweenValue v; v.v = glm::vec4(g(), 0, 0); return v; },
                    [s = std::move(setter)](const TweenValue& v) { s(glm::vec2(v.v)); });
    }
    template <typename G, typename S>
    static Tween To(G getter, S setter, const glm::vec3& end, float duration) {
        return Make(Detail::TweenKind::Value, glm::vec4(end, 0), duration,
                    [g = std::move(getter)]() { TweenValue v; v.v = glm::vec4(g(), 0); return v; },
                    [s = std::move(setter)](const TweenValue& v) { s(glm::vec3(v.v)); });
    }
    template <typename G, typename S>
    static Tween To(G getter, S setter, const glm::vec4& end, float duration) {
        return Make(Detail::TweenKind::Value, end, duration,
                    [g = std::move(getter)]() { TweenValue v; v.v = g(); return v; },
                    [s = std::move(setter)](const TweenValue& v) { s(v.v); });
    }
    /// A rotation the shortest way to `end`.
    template <typename G, typename S>
    static Tween ToRotation(G getter, S setter, const glm::quat& end, float duration) {
        Tween t = Make(Detail::TweenKind::Rotation, glm::vec4(0.0f), duration,
                       [g = std::move(getter)]() { TweenValue v; v.q = g(); return v; },
                       [s = std::move(setter)](const TweenValue& v) { s(v.q); });
        t.Core()->endRotation = end;
        return t;
    }
    /// A 3D value computed by `evaluate(start, end, easedT, pluginOption)` at every step (custom
    /// value plugins such as a projectile arc). Relative end values are added to the start.
    template <typename G, typename S, typename E>
        requires(!std::is_base_of_v<ICustomTweenPlugin, std::decay_t<E>>)
    static Tween ToCustom(G getter, S setter, const glm::vec3& end, float duration, E evaluate) {
        Tween t = Make(Detail::TweenKind::Custom, glm::vec4(end, 0), duration,
                       [g = std::move(getter)]() { TweenValue v; v.v = glm::vec4(g(), 0); return v; },
                       [s = std::move(setter)](const TweenValue& v) { s(glm::vec3(v.v)); });
        t.Core()->custom = [e = std::move(evaluate)](const glm::vec4& a, const glm::vec4& b, float k, float option) {
            return glm::vec4(e(glm::vec3(a), glm::vec3(b), k, option), 0.0f);
        };
        return t;
    }

    /// A 3D value driven by a custom plugin (its evaluation, start, relative end and From forms; see
    /// CustomTweenPlugin.h). The plugin is shared and outlives the tween.
    template <typename G, typename S>
    static Tween ToCustom(G getter, S setter, const glm::vec3& end, float duration, const ICustomTweenPlugin& plugin) {
        Tween t = Make(Detail::TweenKind::Custom, glm::vec4(end, 0), duration,
                       [g = std::move(getter)]() { TweenValue v; v.v = glm::vec4(g(), 0); return v; },
                       [s = std::move(setter)](const TweenValue& v) { s(glm::vec3(v.v)); });
        t.Core()->plugin = &plugin;
        return t;
    }

    /// The alpha of anything that has one (UI graphics, canvas groups); `target` identifies it.
    template <typename G, typename S>
    static Tween Fade(const void* target, G getAlpha, S setAlpha, float endAlpha, float duration) {
        return To(std::move(getAlpha), std::move(setAlpha), endAlpha, duration).SetTarget(target);
    }
    /// A colour (RGBA) of anything that has one; `target` identifies it.
    template <typename G, typename S>
    static Tween Color(const void* target, G getColor, S setColor, const glm::vec4& end, float duration) {
        return To(std::move(getColor), std::move(setColor), end, duration).SetTarget(target);
    }

    /// An empty sequence (see Sequence.h).
    static Sequence NewSequence();

    static Tween Move(Transform* transform, const glm::vec3& end, float duration);
    static Tween MoveY(Transform* transform, float end, float duration);
    static Tween LocalMove(Transform* transform, const glm::vec3& end, float duration);
    static Tween LocalMoveX(Transform* transform, float end, float duration);
    static Tween LocalMoveY(Transform* transform, float end, float duration);
    static Tween LocalMoveZ(Transform* transform, float end, float duration);
    static Tween Scale(Transform* transform, const glm::vec3& end, float duration);
    static Tween Scale(Transform* transform, float end, float duration) { return Scale(transform, glm::vec3(end), duration); }
    /// World rotation to Euler angles (degrees) in the given mode.
    static Tween Rotate(Transform* transform, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* transform, const glm::vec3& euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* transform, const glm::quat& end, float duration);
    static Tween LocalRotateQuaternion(Transform* transform, const glm::quat& end, float duration);
    /// Moves to `end` (world) while hopping `jumps` times, each `power` high along world up.
    static Tween Jump(Transform* transform, const glm::vec3& end, float power, int jumps, float duration);
    static Tween LocalJump(Transform* transform, const glm::vec3& end, float power, int jumps, float duration);
    /// Swings the local position / scale / Euler angles by `punch` and back, `vibrato` half-swings
    /// over the duration, decaying to the start value; `elasticity` (0..1) scales the back swings.
    static Tween PunchPosition(Transform* transform, const glm::vec3& punch, float duration, float vibrato = 10, float elasticity = 1);
    static Tween PunchScale(Transform* transform, const glm::vec3& punch, float duration, float vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Transform* transform, const glm::vec3& punch, float duration, float vibrato = 10, float elasticity = 1);
    /// Shakes the world position by up to `strength` per axis, about `vibrato` shakes per second,
    /// each direction turned by up to `randomness` degrees, fading out when asked; ends at the
    /// start position. Deterministic per tween.
    static Tween ShakePosition(Transform* transform, float duration, const glm::vec3& strength, float vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform* transform, float duration, float strength = 1, float vibrato = 10,
                               float randomness = 90, bool fadeOut = true) {
        return ShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    /// Along the waypoints (world) at constant speed, from where the transform stands.
    static Tween Path(Transform* transform, std::span<const glm::vec3> waypoints, float duration, PathType type = PathType::Linear);
    static Tween LocalPath(Transform* transform, std::span<const glm::vec3> waypoints, float duration, PathType type = PathType::Linear);

    /// Kills the tweens whose id or target is `idOrTarget`; returns how many.
    static int Kill(const void* idOrTarget, bool complete = false) { return TweenManager::Current().Kill(idOrTarget, complete); }
    static int KillAll(bool complete = false) { return TweenManager::Current().KillAll(complete); }
    static int Complete(const void* idOrTarget) { return TweenManager::Current().Complete(idOrTarget); }
    static bool IsTweening(const void* idOrTarget) { return TweenManager::Current().IsTweening(idOrTarget); }
    /// Pool sizes of the current manager (the game sets 1400 tweeners and 1400 sequences).
    static void SetTweensCapacity(int tweeners, int sequences) { TweenManager::Current().SetCapacity(tweeners, sequences); }

private:
    template <typename G, typename S>
    static Tween Make(Detail::TweenKind kind, const glm::vec4& end, float duration, G&& getter, S&& setter) {
        Detail::TweenCore& c = TweenManager::Current().NewTweener();
        c.kind = kind;
        c.endValue = end;
        c.duration = duration > 0.0f ? duration : 0.0f;
        c.getter = std::forward<G>(getter);
        c.setter = std::forward<S>(setter);
        return Tween(&c);
    }
    static Tween Shortcut(Transform* transform, Detail::TweenKind kind, const glm::vec4& end, float duration, int channel);
};

} // namespace Engine
