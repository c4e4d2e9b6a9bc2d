/*
 * Lists the array of levels as the single reflected field of the levels asset.
 */
#include "game/startup/levels/LevelsData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Levels {

const Engine::FieldList<LevelsData>& LevelsData::Fields() {
    static const Engine::FieldList<LevelsData> fields =
        Engine::FieldList<LevelsData>(kAssetTypeName).Field("_levels", &LevelsData::_levels);
    return fields;
}

} // namespace Tarnvale::Levels
