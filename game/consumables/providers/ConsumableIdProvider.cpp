/*
 * Exposes the provider's single id to reflection as the field _id.
 */
#include "game/consumables/providers/ConsumableIdProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"

namespace Tarnvale::Consumables {

const Engine::FieldList<ConsumableIdProvider>& ConsumableIdProvider::Fields() {
    // A function-local static, so it is built on first use and independent of start-up order.
    static const Engine::FieldList<ConsumableIdProvider> fields =
        Engine::FieldList<ConsumableIdProvider>("ConsumableIdProvider").Field("_id", &ConsumableIdProvider::_id);
    return fields;
}

} // namespace Tarnvale::Consumables
