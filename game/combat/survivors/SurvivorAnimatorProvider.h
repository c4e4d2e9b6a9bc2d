#pragma once

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/interaction/animation/AnimatorProvider.h"

namespace Tarnvale::Gameplay::Combat {

/// The animator provider of a survivor's skin: the unlock clip's event "Animator_Internal_OnUnlocked"
/// emits on the unlock stream. The provider owns its subject; subscribers dispose their own
/// subscriptions.
class SurvivorAnimatorProvider : public Interaction::AnimatorProvider, public Engine::IAnimationEventReceiver {
public:
    SurvivorAnimatorProvider();
    /// The authored animator; a fresh stream.
    SurvivorAnimatorProvider(const SurvivorAnimatorProvider& other);

    void Animator_Internal_OnUnlocked() { _unlockedSubject.OnNext(Engine::Unit{}); }
    Engine::Observable<Engine::Unit> OnUnlockAsObservable() const { return _unlockedSubject.AsObservable(); }

    void OnAnimationEvent(const Engine::AnimationEvent& event) override { _events.Dispatch(event); }

    static const Engine::FieldList<SurvivorAnimatorProvider>& Fields();

private:
    void BindEvents();

    Engine::Subject<Engine::Unit> _unlockedSubject;
    Engine::AnimationEventMethods _events;
};

} // namespace Tarnvale::Gameplay::Combat
