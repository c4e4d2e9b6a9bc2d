#pragma once

#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Combat {

/// The id of an enemy kind: the key of the creatures pool and the id of each enemy's world object
/// (save type Creature).
class CreatureId : public World::WorldObjectId {
protected:
    void OnSetGuid() override { SetPersistenceType(Persistence::PersistenceType::Creature); }
};

/// The authored form of a creature id ("type": "CreatureId").
class CreatureIdAsset : public World::WorldObjectIdAssetOf<CreatureId> {
public:
    static constexpr const char* kAssetTypeName = "CreatureId";
};

} // namespace Tarnvale::Gameplay::Combat
