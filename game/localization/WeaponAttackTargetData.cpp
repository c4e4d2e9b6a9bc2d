/*
 * Exposes the single text of this asset to the reflection system under its authored name, using a
 * list built once on first use.
 */
#include "game/localization/WeaponAttackTargetData.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Localization {

const Engine::FieldList<WeaponAttackTargetData>& WeaponAttackTargetData::Fields() {
    static const Engine::FieldList<WeaponAttackTargetData> fields = Engine::FieldList<WeaponAttackTargetData>(kAssetTypeName)
        .Field("HitNotEnoughLevel", &WeaponAttackTargetData::_hitNotEnoughLevel);
    return fields;
}

} // namespace Tarnvale::Localization
