/*
 * Describes the component's one authored field, whose asset GUID the included codec resolves to
 * the id object that all holders of the asset share.
 */
#include "game/world/WorldObjectIdProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectIdProvider>& WorldObjectIdProvider::Fields() {
    static const Engine::FieldList<WorldObjectIdProvider> fields =
        Engine::FieldList<WorldObjectIdProvider>("WorldObjectIdProvider").Field("_id", &WorldObjectIdProvider::_id);
    return fields;
}

} // namespace Tarnvale::World
