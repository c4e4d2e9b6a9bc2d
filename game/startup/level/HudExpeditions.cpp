/*
 * Goes from the first flow to its config, from the config's first consumable to the catalogue row
 * and from there to the id, giving none as soon as a step has nothing to offer.
 */
#include "game/startup/level/HudExpeditions.h"

#include "game/consumables/ConsumablesData.h"
#include "game/expeditions/ExpeditionsConfig.h"

namespace Tarnvale::Startup {

std::optional<Core::Guid> HudExpeditions::FirstExpeditionEntryConsumable() const {
    Gameplay::Expeditions::ExpeditionsFlow* first = _expeditions->GetExpeditionsFlowFirst();
    const Gameplay::Expeditions::ExpeditionsConfig* config = first ? first->GetExpeditionsConfig() : nullptr;
    if (!config || config->Consumables.empty() || !_consumablesData)
        return std::nullopt;
    const Consumables::ConsumableData* data = _consumablesData->GetData(config->Consumables.front());
    if (!data || !data->Id())
        return std::nullopt;
    return data->Id()->GetGuid();
}

} // namespace Tarnvale::Startup
