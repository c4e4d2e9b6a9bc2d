#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Tarnvale::Gameplay::Combat {

/// A survivor's three states, on its own object or on a building place that shows it.
class SurvivorAnimations : public Interaction::WorldObjectAnimationsBase {
public:
    static const int Idle;
    static const int Walk;
    static const int Unlock;

    SurvivorAnimations() = default;
    SurvivorAnimations(const SurvivorAnimations& other) = default;

    void PlayIdle() { ChangeState(Idle, false); }
    void PlayWalk() { ChangeState(Walk, false); }
    /// Sets the unlock trigger and completes at once.
    Engine::Task<> PlayUnlockAsync(Engine::CancellationToken ct);

    static const Engine::FieldList<SurvivorAnimations>& Fields();
};

} // namespace Tarnvale::Gameplay::Combat
