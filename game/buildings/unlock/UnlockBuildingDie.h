#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {
class Health;
}

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingFlow;

/// The death of a destructible obstacle: when the object's Health (a sibling component) drops to
/// zero or below while the level runs, the obstacle's unlockable object becomes Unlocked, once.
/// An obstacle already at zero when the level runs is dead without unlocking anything.
class UnlockBuildingDie : public World::WorldObjectComponentBase {
public:
    UnlockBuildingDie() = default;
    UnlockBuildingDie(const UnlockBuildingDie& other) : World::WorldObjectComponentBase(other) {}

    /// Sets the owner's state to Unlocked.
    void OnDeath();
    bool IsDead() const { return _dead; }

    static const Engine::FieldList<UnlockBuildingDie>& Fields();

protected:
    /// Takes the owning unlockable object; InvalidOperationException when there is none.
    void OnInit() override;
    /// Starts the health watch; without a Health nothing is watched.
    void OnRun() override;
    void OnStop() override;

private:
    UnlockBuildingFlow* _flow = nullptr;
    Engine::CompositeDisposable _watch;
    bool _dead = false;
};

} // namespace Tarnvale::Gameplay::Buildings
