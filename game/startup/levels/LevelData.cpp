/*
 * Lists a level's id, scene name and catalogues for reflection.
 */
#include "game/startup/levels/LevelData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Levels {

// Derived level data builds its own list on this one, so a change to these fields reaches the
// derived types too.
const Engine::FieldList<LevelData>& LevelData::Fields() {
    static const Engine::FieldList<LevelData> fields = Engine::FieldList<LevelData>(kAssetTypeName)
                                                           .Field("_id", &LevelData::_id)
                                                           .Field("_sceneName", &LevelData::_sceneName)
                                                           .Field("_levelDataAdditional", &LevelData::_levelDataAdditional);
    return fields;
}

} // namespace Tarnvale::Levels
