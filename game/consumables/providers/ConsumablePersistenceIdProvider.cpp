/*
 * Exposes the one id this component holds to reflection, under the field name _id.
 */
#include "game/consumables/providers/ConsumablePersistenceIdProvider.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"

namespace Tarnvale::Consumables {

const Engine::FieldList<ConsumablePersistenceIdProvider>& ConsumablePersistenceIdProvider::Fields() {
    // Shared by all callers and initialised once, even when first calls come from several threads.
    static const Engine::FieldList<ConsumablePersistenceIdProvider> fields =
        Engine::FieldList<ConsumablePersistenceIdProvider>("ConsumablePersistenceIdProvider").Field("_id", &ConsumablePersistenceIdProvider::_id);
    return fields;
}

} // namespace Tarnvale::Consumables
