/*
 * Binds the component's one id asset reference to the key "_id", which authored scene data must
 * use to set it.
 */
#include "game/persistence/PersistenceIdProvider.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

const Engine::FieldList<PersistenceIdProvider>& PersistenceIdProvider::Fields() {
    static const Engine::FieldList<PersistenceIdProvider> fields =
        Engine::FieldList<PersistenceIdProvider>("PersistenceIdProvider").Field("_id", &PersistenceIdProvider::_id);
    return fields;
}

} // namespace Tarnvale::Persistence
