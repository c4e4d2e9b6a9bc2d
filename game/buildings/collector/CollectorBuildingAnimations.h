#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Engine {
class Animator;
}

namespace Tarnvale::Gameplay::Buildings {

/// A collector's animator between its "Done", "Work" and "Back" triggers; each switch is not
/// forced, so an unchanged state is left alone.
class CollectorBuildingAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static const int Done;
    static const int Work;
    static const int Back;

    void PlayDone() { ChangeState(Done, false); }
    void PlayWork() { ChangeState(Work, false); }
    void PlayBack() { ChangeState(Back, false); }
    /// The animator of the provider; null without one.
    Engine::Animator* GetAnimator() const;

    static const Engine::FieldList<CollectorBuildingAnimations>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings
