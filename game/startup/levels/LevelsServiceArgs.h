#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/startup/levels/LevelsData.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Levels {

/// The authored settings of the level loader.
struct LevelsServiceArgs {
    /// The shared saved object that holds the two level values (an authored id and its save type).
    std::shared_ptr<Persistence::PersistenceIdAsset> PersistenceId;
    /// The base levels in playing order, by level id.
    std::vector<std::shared_ptr<World::WorldObjectIdAsset>> LevelsInOrder;
    /// Every level.
    std::shared_ptr<LevelsData> AllLevelsData;

    static const Engine::FieldList<LevelsServiceArgs>& Fields();
};

} // namespace Tarnvale::Levels
