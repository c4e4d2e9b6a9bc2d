/*
 * Ties the key "_id" to the member that Id() reads, in a list built once, on the first call.
 */
#include "game/world/ConfigIdProvider.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::World {

const Engine::FieldList<ConfigIdProvider>& ConfigIdProvider::Fields() {
    static const Engine::FieldList<ConfigIdProvider> fields =
        Engine::FieldList<ConfigIdProvider>("ConfigIdProvider").Field("_id", &ConfigIdProvider::_id);
    return fields;
}

} // namespace Tarnvale::World
