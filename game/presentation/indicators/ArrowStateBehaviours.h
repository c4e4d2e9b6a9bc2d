#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/presentation/ui/RestingBob.h"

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
    Ui::RestingBob _bob;
};

/// While the arrow's Hide state plays, its visible part shrinks to nothing over the clip; leaving
/// the state gives it its full size again.
class ArrowHideShrink final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace Tarnvale::Gameplay::Indicators
