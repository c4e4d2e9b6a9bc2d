/*
 * Makes a shared id from a GUID through SetGuid, leaving the save type to the class's OnSetGuid
 * override.
 */
#include "game/consumables/ConsumablePersistenceId.h"

namespace Tarnvale::Consumables {

std::shared_ptr<ConsumablePersistenceId> ConsumablePersistenceId::CreateWithGuid(const Core::Guid& guid) {
    auto id = std::make_shared<ConsumablePersistenceId>();
    id->SetGuid(guid);
    return id;
}

} // namespace Tarnvale::Consumables
