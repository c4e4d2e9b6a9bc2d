#pragma once

#include "game/world/WorldObjectId.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Gameplay::Quests {

/// The id of one quest, and of the saved object holding its progress (save type Quest).
class QuestId : public World::WorldObjectId {
protected:
    void OnSetGuid() override { SetPersistenceType(Persistence::PersistenceType::Quest); }
};

/// The authored form of a quest id ("type": "QuestId").
class QuestIdAsset : public World::WorldObjectIdAssetOf<QuestId> {
public:
    static constexpr const char* kAssetTypeName = "QuestId";
};

} // namespace Tarnvale::Gameplay::Quests
