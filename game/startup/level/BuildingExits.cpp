/*
 * Gives buildings their view of expeditions and levels. The main work is a lookup from a
 * building's id to the expedition group it unlocks.
 */
#include "game/startup/level/BuildingExits.h"

#include "engine/core/Exceptions.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Startup {

BuildingExpeditions::BuildingExpeditions(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions)
    : _expeditions(std::move(expeditions)) {
    if (!_expeditions)
        throw Engine::ArgumentNullException("expeditions");
}

// The first matching group wins. An empty result covers both missing service args and no match.
std::string BuildingExpeditions::GroupNameOfBuilding(const World::WorldObjectId& buildingId) const {
    const auto& args = _expeditions->GetServiceArgs();
    if (!args)
        return {};
    for (const auto& group : args->ExpeditionsInfoArgsListArray()) {
        const auto& building = group.ExpeditionBuildingUnlock;
        // Ids are compared by value. A group without an unlock building or id is passed over and
        // the search goes on.
        if (building && building->Id() && *building->Id() == buildingId)
            return group.Name;
    }
    return {};
}

std::vector<std::shared_ptr<World::WorldObjectId>> BuildingExpeditions::RequirementIdsOfBuilding(
    const World::WorldObjectId& buildingId) const {
    // A matching group whose own name is empty also ends here, just like no match.
    const std::string name = GroupNameOfBuilding(buildingId);
    if (name.empty())
        return {};
    return _expeditions->RequirementIds(name);
}

BuildingLevels::BuildingLevels(std::shared_ptr<LevelsLoadService> levels) : _levels(std::move(levels)) {
    if (!_levels)
        throw Engine::ArgumentNullException("levels");
}

} // namespace Tarnvale::Startup
