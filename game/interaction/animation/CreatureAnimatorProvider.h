#pragma once

#include <glm/glm.hpp>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/interaction/animation/AnimatorProvider.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Interaction {

/// The animator provider of a creature's skin, on the animator's own object: the clips' events
/// "Animator_Internal_OnStepLeft"/"...OnStepRight" put the step anchor's position on the steps
/// stream, "Animator_Internal_Weapon_Hit"/"..._HitEnd" a unit on the hit and hit-end streams.
/// It also holds the death and attack anchors.
///
/// Ownership: the provider owns its subjects; subscribers dispose their own subscriptions.
class CreatureAnimatorProvider : public AnimatorProvider, public Engine::IAnimationEventReceiver {
public:
    CreatureAnimatorProvider();
    /// The authored anchors; fresh streams.
    CreatureAnimatorProvider(const CreatureAnimatorProvider& other);

    void Animator_Internal_OnStepLeft();
    void Animator_Internal_OnStepRight();
    void Animator_Internal_Weapon_Hit();
    void Animator_Internal_Weapon_HitEnd();

    Engine::Observable<glm::vec3> OnStepAsObservable() const { return _stepsSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const { return _weaponHitSubject.AsObservable(); }
    Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const { return _weaponHitEndSubject.AsObservable(); }

    Engine::Transform* DeathAnchor() const { return _deathAnchor; }
    Engine::Transform* AttackAnchor() const { return _attackAnchor; }

    /// Authoring, for skins built by code.
    void SetAnchors(Engine::Transform* leftStep, Engine::Transform* rightStep, Engine::Transform* death,
                    Engine::Transform* attack);

    void OnAnimationEvent(const Engine::AnimationEvent& event) override { _events.Dispatch(event); }

    static const Engine::FieldList<CreatureAnimatorProvider>& Fields();

private:
    void BindEvents();

    Engine::Transform* _leftStepAnchor = nullptr;
    Engine::Transform* _rightStepAnchor = nullptr;
    Engine::Transform* _deathAnchor = nullptr;
    Engine::Transform* _attackAnchor = nullptr;
    Engine::Subject<glm::vec3> _stepsSubject;
    Engine::Subject<Engine::Unit> _weaponHitSubject;
    Engine::Subject<Engine::Unit> _weaponHitEndSubject;
    Engine::AnimationEventMethods _events;
};

} // namespace Tarnvale::Gameplay::Interaction
