#pragma once

#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Project::Cheats {

/// The id of a cheat point: a world-object id with nothing added.
class CheatWorldObjectId : public World::WorldObjectId {};

/// The authored form ("type": "CheatWorldObjectId").
class CheatWorldObjectIdAsset : public World::WorldObjectIdAssetOf<CheatWorldObjectId> {
public:
    static constexpr const char* kAssetTypeName = "CheatWorldObjectId";
};

} // namespace Tarnvale::Project::Cheats
