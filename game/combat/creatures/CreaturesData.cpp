/*
 * Builds the field lists of the creature catalogue and its records, and finds a record by creature
 * id with a linear search in stored order.
 */
#include "game/combat/creatures/CreaturesData.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<CreatureData>& CreatureData::Fields() {
    static const Engine::FieldList<CreatureData> fields = Engine::FieldList<CreatureData>("CreatureData")
                                                              .Field("_id", &CreatureData::_id)
                                                              .Field("_configId", &CreatureData::_configId);
    return fields;
}

const Engine::FieldList<CreaturesData>& CreaturesData::Fields() {
    static const Engine::FieldList<CreaturesData> fields =
        Engine::FieldList<CreaturesData>(kAssetTypeName).Field("_creatures", &CreaturesData::_creatures);
    return fields;
}

const CreatureData& CreaturesData::GetData(const CreatureId& id) const {
    // A record without an id is skipped before the comparison, which would otherwise dereference
    // null. The reference returned points into the catalogue's own vector, so it is valid only
    // while that element stays in place.
    for (const auto& creature : _creatures)
        if (creature.Id() && creature.Id()->Equals(id))
            return creature;
    throw Engine::InvalidOperationException("Sequence contains no matching element");
}

} // namespace Tarnvale::Gameplay::Combat
