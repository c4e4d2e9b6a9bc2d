#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/combat/traps/TrapObjectViewBase.h"

namespace Engine {
class Animator;
}

namespace Tarnvale::Gameplay::Combat {

/// Shows a timed trap's points by animators, one per point in the trap's order: "Attack" when a
/// window starts, "StopAttack" when it ends and, on every animator, at init.
class TrapObjectAnimationView : public TrapObjectViewBase {
public:
    static const int Attack;
    static const int StopAttack;

    void OnAttack(int indexTarget) override;
    void OnStopAttack(int indexTarget) override;
    /// Reports a missing animator for any of the points.
    std::string CheckPoints(int pointsCount) const override;

    /// Authoring, for objects built by code.
    std::vector<Engine::Animator*>& Animators() { return _animatorsList; }

    static const Engine::FieldList<TrapObjectAnimationView>& Fields();

protected:
    void OnInit() override;

private:
    std::vector<Engine::Animator*> _animatorsList;
};

} // namespace Tarnvale::Gameplay::Combat
