/*
 * Translates named events of animation clips into streams that game code can subscribe to. An
 * event enters through OnAnimationEvent, is looked up by name in the method table, and the bound
 * method then emits on its subject. Both constructors fill that table, so a provider can take
 * events as soon as it exists. Anchors are plain pointers that this class neither creates nor
 * deletes.
 */
#include "game/interaction/animation/CreatureAnimatorProvider.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"

namespace Tarnvale::Gameplay::Interaction {

CreatureAnimatorProvider::CreatureAnimatorProvider() { BindEvents(); }

// The subjects and the method table are left out of the initialiser list on purpose: subscribers
// of the original hear nothing from the copy, and the table has to be bound anew.
CreatureAnimatorProvider::CreatureAnimatorProvider(const CreatureAnimatorProvider& other)
    : AnimatorProvider(other), _leftStepAnchor(other._leftStepAnchor), _rightStepAnchor(other._rightStepAnchor),
      _deathAnchor(other._deathAnchor), _attackAnchor(other._attackAnchor) {
    BindEvents();
}

void CreatureAnimatorProvider::BindEvents() {
    // The method table captures this provider: a copy binds its own.
    _events.Bind("Animator_Internal_OnStepLeft", [this] { Animator_Internal_OnStepLeft(); });
    // The strings are the names the clips' events carry, so renaming one here without changing the
    // clips cuts that event off.
    _events.Bind("Animator_Internal_OnStepRight", [this] { Animator_Internal_OnStepRight(); });
    _events.Bind("Animator_Internal_Weapon_Hit", [this] { Animator_Internal_Weapon_Hit(); });
    _events.Bind("Animator_Internal_Weapon_HitEnd", [this] { Animator_Internal_Weapon_HitEnd(); });
}

void CreatureAnimatorProvider::SetAnchors(Engine::Transform* leftStep, Engine::Transform* rightStep,
                                          Engine::Transform* death, Engine::Transform* attack) {
    _leftStepAnchor = leftStep;
    _rightStepAnchor = rightStep;
    _deathAnchor = death;
    _attackAnchor = attack;
}

// Without an anchor the step is dropped, as there is no position to report. Both feet emit on the
// same stream, so a subscriber gets a place but not which foot it was.
void CreatureAnimatorProvider::Animator_Internal_OnStepLeft() {
    if (_leftStepAnchor)
        _stepsSubject.OnNext(_leftStepAnchor->Position());
}

void CreatureAnimatorProvider::Animator_Internal_OnStepRight() {
    if (_rightStepAnchor)
        _stepsSubject.OnNext(_rightStepAnchor->Position());
}

void CreatureAnimatorProvider::Animator_Internal_Weapon_Hit() { _weaponHitSubject.OnNext(Engine::Unit{}); }

void CreatureAnimatorProvider::Animator_Internal_Weapon_HitEnd() { _weaponHitEndSubject.OnNext(Engine::Unit{}); }

const Engine::FieldList<CreatureAnimatorProvider>& CreatureAnimatorProvider::Fields() {
    static const Engine::FieldList<CreatureAnimatorProvider> fields =
        Engine::FieldList<CreatureAnimatorProvider>("CreatureAnimatorProvider")
            .Base(AnimatorProvider::Fields())
            .Field("_leftStepAnchor", &CreatureAnimatorProvider::_leftStepAnchor)
            .Field("_rightStepAnchor", &CreatureAnimatorProvider::_rightStepAnchor)
            .Field("_deathAnchor", &CreatureAnimatorProvider::_deathAnchor)
            .Field("_attackAnchor", &CreatureAnimatorProvider::_attackAnchor);
    return fields;
}

} // namespace Tarnvale::Gameplay::Interaction
