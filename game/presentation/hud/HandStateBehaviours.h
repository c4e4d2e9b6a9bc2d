#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/presentation/ui/RestingBob.h"

namespace Tarnvale::Gameplay::Hud {

/// The tutorial hand's Focus state: shows the hand's pointer (its first child) and bobs it
/// while the state plays; leaving the state puts it back where it rests.
class HandFocusBob final : public Engine::StateMachineBehaviour {
public:
    static constexpr float kHeight = 18.0f;
    static constexpr float kHalfPeriod = 0.3f;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

private:
    Ui::RestingBob _bob;
};

/// The tutorial hand's Idle state: hides the pointer.
class HandIdleHide final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace Tarnvale::Gameplay::Hud
