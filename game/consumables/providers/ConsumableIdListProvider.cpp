/*
 * Exposes the provider's id list to reflection under one field name, which is how authored data
 * can reach the private member.
 */
#include "game/consumables/providers/ConsumableIdListProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"

namespace Tarnvale::Consumables {

const Engine::FieldList<ConsumableIdListProvider>& ConsumableIdListProvider::Fields() {
    // Built once, on the first call; later calls return the same list.
    static const Engine::FieldList<ConsumableIdListProvider> fields =
        Engine::FieldList<ConsumableIdListProvider>("ConsumableIdListProvider")
            .Field("_consumables", &ConsumableIdListProvider::_consumables);
    return fields;
}

} // namespace Tarnvale::Consumables
