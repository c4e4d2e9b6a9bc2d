#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingFlow;

/// An action an unlockable object runs when it unlocks, placed on the object or under it; the
/// object awaits its actions one after another in its authored order. Kinds override
/// OnUnlockAsync, and call this OnInit first from their own.
class UnlockBuildingActionBase : public World::WorldObjectComponentBase {
public:
    /// The owning unlockable object, taken at Init; null before.
    UnlockBuildingFlow* Flow() const { return _flow; }
    /// The owner's saved state is Unlocked.
    bool IsUnlocked() const;
    /// Runs OnUnlockAsync.
    Engine::Task<> UnlockAsync(Engine::CancellationToken ct) { return OnUnlockAsync(ct); }

    static const Engine::FieldList<UnlockBuildingActionBase>& Fields();

protected:
    UnlockBuildingActionBase() = default;
    UnlockBuildingActionBase(const UnlockBuildingActionBase& other) : World::WorldObjectComponentBase(other) {}

    /// Takes the owner; throws InvalidOperationException when the owner is not an unlockable object.
    void OnInit() override;
    /// Nothing in the base.
    virtual Engine::Task<> OnUnlockAsync(Engine::CancellationToken ct);

private:
    UnlockBuildingFlow* _flow = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
