#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class AnimationClip;
} // namespace Engine

namespace Tarnvale::Utils::Extensions {

/// Evaluates the animator on its object once at creation, so the first frame shows its pose.
class AnimatorUpdatePrewarm : public Engine::Component {
public:
    AnimatorUpdatePrewarm() = default;
    AnimatorUpdatePrewarm(const AnimatorUpdatePrewarm& other) = default;
    static const Engine::FieldList<AnimatorUpdatePrewarm>& Fields();

protected:
    void Awake() override;
};

/// Animator look-ups.
struct AnimatorUtil {
    /// The first clip of the animator named `name`, or null.
    static std::shared_ptr<const Engine::AnimationClip> GetAnimationClip(const Engine::Animator& animator,
                                                                         std::string_view name);
};

/// Starts each copy of a looping state at a random point (0 to 0.75) and advances a float
/// parameter bound to the state's playback position at normal speed, wrapping at 1.
class RandomStateEntryPosition : public Engine::StateMachineBehaviour {
public:
    explicit RandomStateEntryPosition(std::string stateProgressParameter)
        : _stateProgressParameter(std::move(stateProgressParameter)) {}

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

    float Position() const { return _position; }
    /// The entry position, drawn from the run's generator unless set (tests).
    void SetPosition(float position) { _position = position; }

private:
    std::string _stateProgressParameter;
    float _position = 0.0f;
    int _parameterHash = 0;
};

} // namespace Tarnvale::Utils::Extensions
