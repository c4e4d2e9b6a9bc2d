#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// A building's animator between its "Idle" and "Work" triggers.
class UnlockBuildingAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static const int Idle;
    static const int Work;

    /// Not forced: an unchanged state is left alone.
    void PlayWork() { ChangeState(Work, false); }
    void PlayIdle() { ChangeState(Idle, false); }

    static const Engine::FieldList<UnlockBuildingAnimations>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings
