#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Tarnvale::Gameplay::Ui {

/// A status panel's looks by its ProcessState: each state shows the panel's "Work" and "Done"
/// children (found under the animator's object) as that state wants them.
class StatusIdleLook final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

class StatusWorkLook final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

class StatusDoneLook final : public Engine::StateMachineBehaviour {
public:
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
};

} // namespace Tarnvale::Gameplay::Ui
