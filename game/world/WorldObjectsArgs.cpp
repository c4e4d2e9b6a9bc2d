/*
 * Describes the one authored field, the root transform below which the registry's Init searches
 * for world objects.
 */
#include "game/world/WorldObjectsArgs.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectsArgs>& WorldObjectsArgs::Fields() {
    static const Engine::FieldList<WorldObjectsArgs> fields =
        Engine::FieldList<WorldObjectsArgs>("WorldObjectsArgs").Field("_root", &WorldObjectsArgs::_root);
    return fields;
}

} // namespace Tarnvale::World
