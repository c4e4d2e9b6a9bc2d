#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/persistence/PersistenceId.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Buildings {

/// What the base level's exits need of the expeditions (which link the buildings, not the other
/// way round); start-up adapts the expeditions service to it. Main thread.
class IBuildingExpeditions {
public:
    virtual ~IBuildingExpeditions() = default;
    /// The name of the first group whose expeditions building is `buildingId`; "" when none is.
    virtual std::string GroupNameOfBuilding(const World::WorldObjectId& buildingId) const = 0;
    /// That group's requirement ids, in order; none without a group or a group name.
    virtual std::vector<std::shared_ptr<World::WorldObjectId>> RequirementIdsOfBuilding(
        const World::WorldObjectId& buildingId) const = 0;
    virtual bool IsExpedition() const = 0;
    virtual void ClearAllExpeditions() = 0;
};

/// The level loader as the level-leave building sees it. Main thread.
class IBuildingLevels {
public:
    virtual ~IBuildingLevels() = default;
    /// How many base levels there are in order; a valid next level is below it.
    virtual int BaseLevelsCount() const = 0;
    /// A forced save of the shared storage; loads nothing.
    virtual Engine::Task<> LeaveLevelAsync() = 0;
    /// Stores `index` as the base-level index and loads that level.
    virtual Engine::Task<> LoadLevelInOrderAsync(int index) = 0;
};

/// The cutscenes as the level-leave building plays them. Main thread.
class IBuildingCutscenes {
public:
    virtual ~IBuildingCutscenes() = default;
    /// Plays the cutscene of `id` (at once when the level storage records it as played); unless
    /// `dontSave`, it is recorded as played; `inPause` stops game time while it plays.
    virtual Engine::Task<> PlayCutsceneAsync(const Persistence::PersistenceId& id, Engine::CancellationToken ct,
                                             bool dontSave, bool inPause) = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
