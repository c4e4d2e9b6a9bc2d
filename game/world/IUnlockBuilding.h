#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::World {

/// The unlock progress of a building, gate or area; only Unlocked counts as done.
enum class UnlockBuildingStates { Idle = 0, Progress = 1, Claim = 2, Unlocked = 3 };

/// An unlock building as the levels' zones read it. The buildings' flow implements it; zones
/// list such flows and open when the first of them reaches Unlocked.
class IUnlockBuilding {
public:
    virtual ~IUnlockBuilding() = default;
    /// The building's world-object id (null when it has none).
    virtual const std::shared_ptr<WorldObjectId>& Id() const = 0;
    /// The saved unlock state: its current value, and a stream that replays it on subscription
    /// and sends every change. Lives as long as the building.
    virtual const Engine::IReadOnlyReactiveProperty<UnlockBuildingStates>& UnlockState() const = 0;
};

} // namespace Tarnvale::World
