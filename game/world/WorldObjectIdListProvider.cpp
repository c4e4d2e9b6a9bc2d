/*
 * Describes the component's one authored field, a list of ids that are written as asset GUIDs and
 * turned into shared id objects by the included codec.
 */
#include "game/world/WorldObjectIdListProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectIdListProvider>& WorldObjectIdListProvider::Fields() {
    static const Engine::FieldList<WorldObjectIdListProvider> fields =
        Engine::FieldList<WorldObjectIdListProvider>("WorldObjectIdListProvider")
            .Field("_objects", &WorldObjectIdListProvider::_objects);
    return fields;
}

} // namespace Tarnvale::World
