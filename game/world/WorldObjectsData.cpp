/*
 * Describes the authored fields of the catalogue and its entries, and looks entries up by id.
 */
#include "game/world/WorldObjectsData.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectData>& WorldObjectData::Fields() {
    static const Engine::FieldList<WorldObjectData> fields = Engine::FieldList<WorldObjectData>("WorldObjectData")
        .Field("_name", &WorldObjectData::_name)
        .Field("_id", &WorldObjectData::_id)
        .Field("_sprite", &WorldObjectData::_sprite);
    return fields;
}

const Engine::FieldList<WorldObjectsData>& WorldObjectsData::Fields() {
    static const Engine::FieldList<WorldObjectsData> fields =
        Engine::FieldList<WorldObjectsData>("WorldObjectsData").Field("_data", &WorldObjectsData::_data);
    return fields;
}

const WorldObjectData* WorldObjectsData::GetData(const WorldObjectId& id) const {
    // A linear scan in list order, so the earlier of two entries with equal ids wins. The result
    // points into _data and is no longer valid after SetData.
    for (const auto& entry : _data)
        if (SameWorldObjectId(entry.Id().get(), &id))
            return &entry;
    return nullptr;
}

} // namespace Tarnvale::World
