/*
 * Looks up a survivor's icon by world object id and describes the private members of both types
 * for reflection, each description built on first call and then shared. The lookup returns a
 * reference into the stored entries, so it lasts only as long as they do.
 */
#include "game/combat/survivors/SurvivorsData.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<SurvivorInfo>& SurvivorInfo::Fields() {
    static const Engine::FieldList<SurvivorInfo> fields = Engine::FieldList<SurvivorInfo>("SurvivorInfo")
                                                              .Field("_survivorId", &SurvivorInfo::_survivorId)
                                                              .Field("_survivorIcon", &SurvivorInfo::_survivorIcon);
    return fields;
}

const Engine::FieldList<SurvivorsData>& SurvivorsData::Fields() {
    static const Engine::FieldList<SurvivorsData> fields =
        Engine::FieldList<SurvivorsData>(kAssetTypeName).Field("_survivorInfos", &SurvivorsData::_survivorInfos);
    return fields;
}

const std::string& SurvivorsData::GetIcon(const World::WorldObjectId& id) const {
    // The null check comes before Equals, so an entry without an id is passed over.
    for (const auto& info : _survivorInfos)
        if (info.SurvivorId() && info.SurvivorId()->Equals(id))
            return info.SurvivorIcon();
    throw Engine::InvalidOperationException("SurvivorsData has no survivor " + id.ToString());
}

} // namespace Tarnvale::Gameplay::Combat
