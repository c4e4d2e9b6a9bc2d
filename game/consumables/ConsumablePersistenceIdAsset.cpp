/*
 * Turns the asset's GUID text into the consumable id that it shares.
 */
#include "game/consumables/ConsumablePersistenceIdAsset.h"

#include "engine/core/Log.h"

namespace Tarnvale::Consumables {

void ConsumablePersistenceIdAsset::OnSetGuid() {
    auto parsed = Core::Guid::TryParse(Guid());
    if (!parsed)
        Engine::Log::Warning("Consumable id asset '{}' has no valid GUID: '{}'", Name(), Guid());
    // Each call makes a new id object; a holder of an earlier one keeps that one.
    _id = ConsumablePersistenceId::CreateWithGuid(parsed ? *parsed : Core::Guid());
}

} // namespace Tarnvale::Consumables
