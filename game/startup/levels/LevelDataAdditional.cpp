/*
 * Lists the catalogues of a level, and its speed-up config id, as named fields for reflection.
 */
#include "game/startup/levels/LevelDataAdditional.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Levels {

// Each entry ties a field name to a private member by pointer. A new catalogue needs an entry here
// as well as its member and getter, or reflection does not see it.
const Engine::FieldList<LevelDataAdditional>& LevelDataAdditional::Fields() {
    static const Engine::FieldList<LevelDataAdditional> fields =
        Engine::FieldList<LevelDataAdditional>(kAssetTypeName)
            .Field("_consumablesData", &LevelDataAdditional::_consumablesData)
            .Field("_worldObjectsData", &LevelDataAdditional::_worldObjectsData)
            .Field("_equipmentsData", &LevelDataAdditional::_equipmentsData)
            .Field("_weaponsData", &LevelDataAdditional::_weaponsData)
            .Field("_soundsData", &LevelDataAdditional::_soundsData)
            .Field("_speedUpConfigId", &LevelDataAdditional::_speedUpConfigId)
            .Field("_shopData", &LevelDataAdditional::_shopData)
            .Field("_adOfferData", &LevelDataAdditional::_adOfferData);
    return fields;
}

} // namespace Tarnvale::Levels
