/*
 * Describes the collector data asset to the reflection system, with Title as the field it
 * registers.
 */
#include "game/buildings/collector/CollectorBuildingData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CollectorBuildingData>& CollectorBuildingData::Fields() {
    // Built once, so the returned reference stays valid.
    static const Engine::FieldList<CollectorBuildingData> fields =
        Engine::FieldList<CollectorBuildingData>(kAssetTypeName).Field("Title", &CollectorBuildingData::Title);
    return fields;
}

} // namespace Tarnvale::Gameplay::Buildings
