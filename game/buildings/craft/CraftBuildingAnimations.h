#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// A craft building's animator between its "Idle" and "Work" triggers.
class CraftBuildingAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static const int Idle;
    static const int Work;

    /// Not forced: an unchanged state is left alone.
    void PlayIdle() { ChangeState(Idle, false); }
    void PlayWork() { ChangeState(Work, false); }

    static const Engine::FieldList<CraftBuildingAnimations>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings
