#pragma once

#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Combat {

/// The id of one equipment item, and of the saved object holding its level (save type Equipment).
class EquipmentId : public World::WorldObjectId {
protected:
    void OnSetGuid() override { SetPersistenceType(Persistence::PersistenceType::Equipment); }
};

/// The authored form of an equipment id ("type": "EquipmentId").
class EquipmentIdAsset : public World::WorldObjectIdAssetOf<EquipmentId> {
public:
    static constexpr const char* kAssetTypeName = "EquipmentId";
};

} // namespace Tarnvale::Gameplay::Combat
