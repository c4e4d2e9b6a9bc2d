/*
 * Lists an expedition level's fields for reflection: the base level's fields, then its own.
 */
#include "game/startup/levels/ExpeditionLevelData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Levels {

const Engine::FieldList<ExpeditionLevelData>& ExpeditionLevelData::Fields() {
    // Building on LevelData::Fields() means that a field added there needs no second entry here.
    static const Engine::FieldList<ExpeditionLevelData> fields =
        Engine::FieldList<ExpeditionLevelData>(kAssetTypeName)
            .Base(LevelData::Fields())
            .Field("_expeditionLevelDataAdditional", &ExpeditionLevelData::_expeditionLevelDataAdditional);
    return fields;
}

} // namespace Tarnvale::Levels
