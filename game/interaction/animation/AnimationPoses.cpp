/*
 * Moves parts of an object into named poses when an animation event asks for one. The event's
 * string picks the matching entries of _parts, and each is either set at once or tweened in
 * position, rotation and scale. _running holds the tweens at the same index as their part, so a
 * later pose can stop an earlier one on the same target.
 */
#include "game/interaction/animation/AnimationPoses.h"

#include "engine/scene/Rotation.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tarnvale::Gameplay::Interaction {

const Engine::FieldList<AnimationPoses::Part>& AnimationPoses::Part::Fields() {
    static const Engine::FieldList<Part> fields = Engine::FieldList<Part>("AnimationPoses.Part")
                                                      .Field("_pose", &Part::_pose)
                                                      .Field("_target", &Part::_target)
                                                      .Field("_localPosition", &Part::_localPosition)
                                                      .Field("_localEulerAngles", &Part::_localEulerAngles)
                                                      .Field("_localScale", &Part::_localScale)
                                                      .Field("_duration", &Part::_duration);
    return fields;
}

const Engine::FieldList<AnimationPoses>& AnimationPoses::Fields() {
    static const Engine::FieldList<AnimationPoses> fields =
        Engine::FieldList<AnimationPoses>("AnimationPoses").Field("_parts", &AnimationPoses::_parts);
    return fields;
}

void AnimationPoses::OnAnimationEvent(const Engine::AnimationEvent& event) {
    if (event.functionName == kPoseEvent)
        Pose(event.stringParameter);
}

// Searches by target, not by index, since different poses may drive one target. With parts 0
// "open" and 1 "shut" on the same target, Pose("shut") finds and kills the tweens in slot 0.
void AnimationPoses::KillTweens(const Engine::Transform* target) {
    for (auto& running : _running)
        if (running.target == target) {
            running.move.Kill();
            running.turn.Kill();
            running.size.Kill();
            running.target = nullptr;
        }
}

void AnimationPoses::Pose(std::string_view name) {
    // Grows only, so slots with running tweens are kept.
    if (_running.size() < _parts.size())
        _running.resize(_parts.size());
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        const Part& part = _parts[i];
        // No break on a match: all parts sharing the name are applied. If two of them share a
        // target, the later one wins.
        if (part._pose != name || !part._target)
            continue;
        KillTweens(part._target);
        // Zero or negative duration means an immediate pose; no slot is filled, as there is
        // nothing to kill later.
        if (part._duration <= 0.0f) {
            part._target->SetLocalPosition(part._localPosition);
            part._target->SetLocalRotation(Engine::Rotation::Euler(part._localEulerAngles));
            part._target->SetLocalScale(part._localScale);
            continue;
        }
        // Linked to this object: a pose outlives neither the part nor the animator's object.
        Running& running = _running[i];
        running.target = part._target;
        running.move = Engine::Tweens::LocalMove(part._target, part._localPosition, part._duration).SetLink(GetGameObject());
        running.turn =
            Engine::Tweens::LocalRotate(part._target, part._localEulerAngles, part._duration).SetLink(GetGameObject());
        running.size = Engine::Tweens::Scale(part._target, part._localScale, part._duration).SetLink(GetGameObject());
    }
}

} // namespace Tarnvale::Gameplay::Interaction
