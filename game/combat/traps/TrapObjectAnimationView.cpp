/*
 * Turns the start and end of a timed trap's attack windows into animator triggers, matching point
 * and animator by index. The trap asks CheckPoints before its cycle starts and stays idle on a
 * non-empty answer, so a gap in the list is reported instead of playing silently without
 * animation.
 */
#include "game/combat/traps/TrapObjectAnimationView.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Combat {

// Hashed once at static initialization, so an attack doesn't hash the name again.
const int TrapObjectAnimationView::Attack = Engine::Animator::StringToHash("Attack");
const int TrapObjectAnimationView::StopAttack = Engine::Animator::StringToHash("StopAttack");

const Engine::FieldList<TrapObjectAnimationView>& TrapObjectAnimationView::Fields() {
    static const Engine::FieldList<TrapObjectAnimationView> fields =
        Engine::FieldList<TrapObjectAnimationView>("TrapObjectAnimationView")
            .Field("_animatorsList", &TrapObjectAnimationView::_animatorsList);
    return fields;
}

void TrapObjectAnimationView::OnInit() {
    for (auto* animator : _animatorsList)
        if (animator)
            animator->SetTrigger(StopAttack);
}

void TrapObjectAnimationView::OnAttack(int indexTarget) {
    if (indexTarget >= 0 && size_t(indexTarget) < _animatorsList.size() && _animatorsList[size_t(indexTarget)])
        _animatorsList[size_t(indexTarget)]->SetTrigger(Attack);
}

void TrapObjectAnimationView::OnStopAttack(int indexTarget) {
    if (indexTarget >= 0 && size_t(indexTarget) < _animatorsList.size() && _animatorsList[size_t(indexTarget)])
        _animatorsList[size_t(indexTarget)]->SetTrigger(StopAttack);
}

// Names the first gap only: with 3 points and 2 animators it reports point 2. Surplus animators
// pass.
std::string TrapObjectAnimationView::CheckPoints(int pointsCount) const {
    for (int i = 0; i < pointsCount; ++i)
        if (size_t(i) >= _animatorsList.size() || !_animatorsList[size_t(i)])
            return "_animatorsList has no animator for point " + std::to_string(i);
    return {};
}

} // namespace Tarnvale::Gameplay::Combat
