#pragma once

#include <glm/vec3.hpp>

#include "engine/anim/StateMachineBehaviour.h"

namespace Tarnvale::Gameplay::Indicators {

/// While the arrow's Shown state plays, its visible part bobs up and down; leaving the state
/// puts it back.
class ArrowShownBob final : public Engine::StateMachineBehaviour {
public:
    static constexpr float kHeight = 0.3f;
    static constexpr float kHalfPeriod = 0.5f;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

private:
    bool _hasRest = false;
    glm::vec3 _rest{0.0f};
};

/// While the arrow's Hide state plays, its visible part shrinks to nothing over the clip; leaving
/// the state gives it its full size again.
class ArrowHideShrink final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace Tarnvale::Gameplay::Indicators
