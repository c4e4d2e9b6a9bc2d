/*
 * Copies a config record into settings structs the caller owns, one overload for the whole record
 * and one for a single consumable's entry.
 */
#include "game/offers/OneTimeResourceConfig.h"

#include "game/core/services/configs/ConfigJson.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

void FromConfigJson(const nlohmann::json& record, Extra& extra) {
    Core::ConfigJson::Read(record, "Name", extra.Name);
    Core::ConfigJson::Read(record, "MinPercentage", extra.MinPercentage);
}

void FromConfigJson(const nlohmann::json& record, OneTimeResourceConfig& config) {
    Core::ConfigJson::Read(record, "Price", config.Price);
    Core::ConfigJson::Read(record, "Delay", config.Delay);
    Core::ConfigJson::Read(record, "MaxFlyups", config.MaxFlyups);
    // The same key occurs on two levels: here it sets the shared percentage, while inside an entry
    // of Extras it sets that consumable's own.
    Core::ConfigJson::Read(record, "MinPercentage", config.MinPercentage);
    Core::ConfigJson::Read(record, "MaxResources", config.MaxResources);
    Core::ConfigJson::Read(record, "MaxResourcesPerMission", config.MaxResourcesPerMission);
    Core::ConfigJson::Read(record, "MaxDestroyResources", config.MaxDestroyResources);
    Core::ConfigJson::Read(record, "ResourceTypes", config.ResourceTypes);
    // The elements are of type Extra, the struct the overload above fills.
    Core::ConfigJson::Read(record, "Extras", config.Extras);
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
