#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Tarnvale::Gameplay::Buildings {

/// A trade building's animator between its "Idle" and "Work" triggers, never forced.
class TradeBuildingAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static const int Idle;
    static const int Work;

    void PlayIdle() { ChangeState(Idle, false); }
    void PlayWork() { ChangeState(Work, false); }

    static const Engine::FieldList<TradeBuildingAnimations>& Fields();
};

} // namespace Tarnvale::Gameplay::Buildings
