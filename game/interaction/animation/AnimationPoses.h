#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Interaction {

/// The poses an animator's clips put the parts of its object in. A clip event "Pose" whose text
/// names a pose moves every part of that pose to its local place, turn and size over the part's
/// time (at once for 0); a later pose of the same part takes over from where it stands. Sits on
/// the animator's object. Main thread; an event starts tweens (pooled) linked to this object, so
/// they die with it; nothing runs per frame between events.
class AnimationPoses : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    /// One part of one pose.
    struct Part {
        std::string _pose;
        Engine::Transform* _target = nullptr;
        glm::vec3 _localPosition{0.0f};
        glm::vec3 _localEulerAngles{0.0f};
        glm::vec3 _localScale{1.0f};
        float _duration = 0.0f;

        static const Engine::FieldList<Part>& Fields();
    };

    /// The event that asks for a pose.
    static constexpr std::string_view kPoseEvent = "Pose";

    AnimationPoses() = default;
    AnimationPoses(const AnimationPoses& other) : Engine::Component(other), _parts(other._parts) {}

    /// "Pose" events only; other events of the clip are for other receivers.
    void OnAnimationEvent(const Engine::AnimationEvent& event) override;
    /// Moves the parts of the named pose; an unknown name moves nothing.
    void Pose(std::string_view name);

    std::vector<Part>& Parts() { return _parts; }

    static const Engine::FieldList<AnimationPoses>& Fields();

private:
    void KillTweens(const Engine::Transform* target);

    std::vector<Part> _parts;
    struct Running {
        const Engine::Transform* target = nullptr;
        Engine::Tween move, turn, size;
    };
    std::vector<Running> _running;
};

} // namespace Tarnvale::Gameplay::Interaction
