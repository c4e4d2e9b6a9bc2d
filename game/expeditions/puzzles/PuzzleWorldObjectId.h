#pragma once

#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

/// The id of a puzzle work's saved object (its done flag); saved as any world object.
class PuzzleWorldObjectId : public World::WorldObjectId {
public:
    PuzzleWorldObjectId() = default;
};

/// The authored form ("type": "PuzzleWorldObjectId").
class PuzzleWorldObjectIdAsset : public World::WorldObjectIdAssetOf<PuzzleWorldObjectId> {};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
