/*
 * Builds tweens that animate a Transform. Each shortcut picks a tween kind and a channel, and
 * Shortcut turns the channel into a getter and a setter that go through Read and Write. Settings
 * that only some kinds need, such as an end rotation, jump power or waypoints, are stored on the
 * tween's core once Shortcut has returned it. The tween captures its start value when it first
 * moves, so the order in which these fields are filled does not matter as long as it happens
 * before then.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Passed to Shortcut as a plain int, because the header does not know this enum. A new channel
// needs a case in both Read and Write; without one it reads as a default value and its writes are
// dropped.
enum Channel : int {
    Position,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScale,
    WorldRotation,
    LocalRotation,
    WorldEuler,
    LocalEuler,
};

// Single-axis channels put their number in x whichever axis they stand for: a local position of
// (1, 2, 3) read through LocalPositionZ gives x = 3. The two rotation channels fill q and leave v
// at zero, so the channel has to suit the tween kind.
TweenValue Read(Transform& t, int channel) {
    TweenValue v;
    switch (channel) {
    case Position: v.v = glm::vec4(t.Position(), 0); break;
    case PositionY: v.v.x = t.Position().y; break;
    case LocalPosition: v.v = glm::vec4(t.LocalPosition(), 0); break;
    case LocalPositionX: v.v.x = t.LocalPosition().x; break;
    case LocalPositionY: v.v.x = t.LocalPosition().y; break;
    case LocalPositionZ: v.v.x = t.LocalPosition().z; break;
    case LocalScale: v.v = glm::vec4(t.LocalScale(), 0); break;
    case WorldRotation: v.q = t.Rotation(); break;
    case LocalRotation: v.q = t.LocalRotation(); break;
    case WorldEuler: v.v = glm::vec4(t.EulerAngles(), 0); break;
    case LocalEuler: v.v = glm::vec4(t.LocalEulerAngles(), 0); break;
    default: break;
    }
    return v;
}

void Write(Transform& t, int channel, const TweenValue& v) {
    switch (channel) {
    case Position: t.SetPosition(glm::vec3(v.v)); break;
    // The position is read again on each write and only one axis is replaced, so tweens on other
    // axes can run at the same time. Writing 5 at (1, 2, 3) gives (1, 5, 3).
    case PositionY: { glm::vec3 p = t.Position(); p.y = v.v.x; t.SetPosition(p); break; }
    case LocalPosition: t.SetLocalPosition(glm::vec3(v.v)); break;
    case LocalPositionX: { glm::vec3 p = t.LocalPosition(); p.x = v.v.x; t.SetLocalPosition(p); break; }
    case LocalPositionY: { glm::vec3 p = t.LocalPosition(); p.y = v.v.x; t.SetLocalPosition(p); break; }
    case LocalPositionZ: { glm::vec3 p = t.LocalPosition(); p.z = v.v.x; t.SetLocalPosition(p); break; }
    case LocalScale: t.SetLocalScale(glm::vec3(v.v)); break;
    case WorldRotation: t.SetRotation(v.q); break;
    case LocalRotation: t.SetLocalRotation(v.q); break;
    case WorldEuler: t.SetEulerAngles(glm::vec3(v.v)); break;
    case LocalEuler: t.SetLocalEulerAngles(glm::vec3(v.v)); break;
    default: break;
    }
}


} // namespace

Sequence Tweens::NewSequence() {
    return Sequence(&TweenManager::Current().NewSequence());
}

Tween Tweens::Shortcut(Transform* transform, Detail::TweenKind kind, const glm::vec4& end, float duration, int channel) {
    if (!transform)
        throw ArgumentNullException("A transform tween needs a transform.");
    // The callables capture a handle, not the pointer, and resolve it on each call. Once it
    // resolves to null, the getter returns a default value and the setter does nothing.
    Handle<Transform> handle = transform->GetHandleAs<Transform>();
    Tween t = Make(
        kind, end, duration,
        [handle, channel]() { Transform* tr = handle.Get(); return tr ? Read(*tr, channel) : TweenValue{}; },
        [handle, channel](const TweenValue& v) {
            if (Transform* tr = handle.Get())
                Write(*tr, channel, v);
        });
    Detail::TweenCore* c = t.Core();
    // The raw pointer serves as the identity that Kill, Complete and IsTweening match against,
    // while targetLife is the handle that ties the tween to the transform's lifetime.
    c->target = transform;
    c->hasTargetLife = true;
    c->targetLife = transform->GetHandle();
    return t;
}

Tween Tweens::Move(Transform* t, const glm::vec3& end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0), d, Position); }
Tween Tweens::MoveY(Transform* t, float end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0, 0, 0), d, PositionY); }
Tween Tweens::LocalMove(Transform* t, const glm::vec3& end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0), d, LocalPosition); }
Tween Tweens::LocalMoveX(Transform* t, float end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0, 0, 0), d, LocalPositionX); }
Tween Tweens::LocalMoveY(Transform* t, float end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0, 0, 0), d, LocalPositionY); }
Tween Tweens::LocalMoveZ(Transform* t, float end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0, 0, 0), d, LocalPositionZ); }
Tween Tweens::Scale(Transform* t, const glm::vec3& end, float d) { return Shortcut(t, Detail::TweenKind::Value, glm::vec4(end, 0), d, LocalScale); }

// Fast goes through a quaternion, which cannot hold whole turns, so 720 degrees about one axis
// ends where it began. FastBeyond360 interpolates the angles as numbers, so going from 0 to 720
// turns twice.
Tween Tweens::Rotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    switch (mode) {
    case RotateMode::Fast: return RotateQuaternion(t, Rotation::Euler(euler), d);
    case RotateMode::FastBeyond360: return Shortcut(t, Detail::TweenKind::Value, glm::vec4(euler, 0), d, WorldEuler);
    // Both add modes share one kind: the angles travel as the end value and worldAxis tells the
    // modes apart.
    default: {
        Tween tw = Shortcut(t, Detail::TweenKind::AxisAdd, glm::vec4(euler, 0), d, WorldRotation);
        tw.Core()->worldAxis = mode == RotateMode::WorldAxisAdd;
        return tw;
    }
    }
}

Tween Tweens::LocalRotate(Transform* t, const glm::vec3& euler, float d, RotateMode mode) {
    switch (mode) {
    case RotateMode::Fast: return LocalRotateQuaternion(t, Rotation::Euler(euler), d);
    case RotateMode::FastBeyond360: return Shortcut(t, Detail::TweenKind::Value, glm::vec4(euler, 0), d, LocalEuler);
    default: {
        // The channel stays LocalRotation even for WorldAxisAdd, so the start value read and the
        // result written are local rotations in both add modes.
        Tween tw = Shortcut(t, Detail::TweenKind::AxisAdd, glm::vec4(euler, 0), d, LocalRotation);
        tw.Core()->worldAxis = mode == RotateMode::WorldAxisAdd;
        return tw;
    }
    }
}

Tween Tweens::RotateQuaternion(Transform* t, const glm::quat& end, float d) {
    // The zero vector only fills the parameter; the real end is a quaternion and goes into
    // endRotation.
    Tween tw = Shortcut(t, Detail::TweenKind::Rotation, glm::vec4(0.0f), d, WorldRotation);
    tw.Core()->endRotation = end;
    return tw;
}

Tween Tweens::LocalRotateQuaternion(Transform* t, const glm::quat& end, float d) {
    Tween tw = Shortcut(t, Detail::TweenKind::Rotation, glm::vec4(0.0f), d, LocalRotation);
    tw.Core()->endRotation = end;
    return tw;
}

Tween Tweens::Jump(Transform* t, const glm::vec3& end, float power, int jumps, float d) {
    Tween tw = Shortcut(t, Detail::TweenKind::Jump, glm::vec4(end, 0), d, Position);
    tw.Core()->power = power;
    // Keeps the hop count at 1 or more, so 0 or -3 gives a single hop.
    tw.Core()->count = jumps < 1 ? 1 : jumps;
    return tw;
}

Tween Tweens::LocalJump(Transform* t, const glm::vec3& end, float power, int jumps, float d) {
    Tween tw = Shortcut(t, Detail::TweenKind::Jump, glm::vec4(end, 0), d, LocalPosition);
    tw.Core()->power = power;
    tw.Core()->count = jumps < 1 ? 1 : jumps;
    return tw;
}

namespace {
// Shared last step of the punch shortcuts. Elasticity is held to 0..1, so 1.5 becomes 1, and the
// linear ease replaces the manager's default.
Tween Punch(Tween tw, float vibrato, float elasticity) {
    Detail::TweenCore* c = tw.Core();
    c->vibrato = vibrato;
    c->elasticity = glm::clamp(elasticity, 0.0f, 1.0f);
    c->ease = Ease::Linear; // the swing decays by itself
    return tw;
}
} // namespace

Tween Tweens::PunchPosition(Transform* t, const glm::vec3& punch, float d, float vibrato, float elasticity) {
    // The punch vector takes the end value's place but is the size of the swing, not a
    // destination.
    return Punch(Shortcut(t, Detail::TweenKind::Punch, glm::vec4(punch, 0), d, LocalPosition), vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform* t, const glm::vec3& punch, float d, float vibrato, float elasticity) {
    return Punch(Shortcut(t, Detail::TweenKind::Punch, glm::vec4(punch, 0), d, LocalScale), vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, const glm::vec3& punch, float d, float vibrato, float elasticity) {
    // Swings the Euler angles as plain numbers, not as a quaternion, so the punch is in degrees
    // per axis.
    return Punch(Shortcut(t, Detail::TweenKind::Punch, glm::vec4(punch, 0), d, LocalEuler), vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform* t, float d, const glm::vec3& strength, float vibrato, float randomness, bool fadeOut) {
    Tween tw = Shortcut(t, Detail::TweenKind::Shake, glm::vec4(strength, 0), d, Position);
    Detail::TweenCore* c = tw.Core();
    c->vibrato = vibrato;
    // Limits the turn to half a circle, so 270 becomes 180.
    c->randomness = glm::clamp(randomness, 0.0f, 180.0f);
    c->fadeOut = fadeOut;
    c->ease = Ease::Linear;
    return tw;
}

Tween Tweens::Path(Transform* t, std::span<const glm::vec3> waypoints, float d, PathType type) {
    Tween tw = Shortcut(t, Detail::TweenKind::Path, glm::vec4(0.0f), d, Position);
    Detail::TweenCore* c = tw.Core();
    c->pathType = type;
    // Leaves room for one point more than the waypoints, so it can be added without reallocating;
    // assign keeps that capacity. The points are copied, so the caller's span need only last for
    // this call.
    c->path.reserve(waypoints.size() + 1);
    c->path.assign(waypoints.begin(), waypoints.end());
    return tw;
}

Tween Tweens::LocalPath(Transform* t, std::span<const glm::vec3> waypoints, float d, PathType type) {
    Tween tw = Shortcut(t, Detail::TweenKind::Path, glm::vec4(0.0f), d, LocalPosition);
    Detail::TweenCore* c = tw.Core();
    c->pathType = type;
    c->path.reserve(waypoints.size() + 1);
    c->path.assign(waypoints.begin(), waypoints.end());
    return tw;
}

} // namespace Engine
