#include "game/startup/level/HudWorld.h"

#include "engine/core/Exceptions.h"
#include "game/world/IPlayerWorldObject.h"

namespace Tarnvale::Startup {

using Gameplay::Hud::CraftBuildingStates;
using Gameplay::Hud::IHudCraftBuilding;
using Gameplay::Hud::IHudPlayer;
using Gameplay::Hud::IHudTradeBuilding;

HudWorld::HudWorld(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {
    if (!_world)
        throw Engine::ArgumentNullException("world");
}

bool HudWorld::AnyCraftBuildingWorkingOrDone() const {
    if (_craftBuildingsVersion != _world->ObjectsVersion()) {
        _craftBuildings.clear();
        for (const World::WorldObjectFlow* flow : _world->GetObjects())
            if (const auto* building = dynamic_cast<const IHudCraftBuilding*>(flow))
                _craftBuildings.push_back(building);
        _craftBuildingsVersion = _world->ObjectsVersion();
    }
    for (const IHudCraftBuilding* building : _craftBuildings)
        if (building->HasCraftBuildingView() && building->CraftState() != CraftBuildingStates::Idle)
            return true;
    return false;
}

std::vector<IHudTradeBuilding*> HudWorld::TradeBuildings() const {
    std::vector<IHudTradeBuilding*> buildings;
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (auto* building = dynamic_cast<IHudTradeBuilding*>(flow))
            buildings.push_back(building);
    return buildings;
}

Engine::Observable<IHudTradeBuilding*> HudWorld::OnTradeBuildingAddedAsObservable() const {
    return _world->OnAddObjectObservable()
        .Where([](World::WorldObjectFlow* const& flow) { return dynamic_cast<IHudTradeBuilding*>(flow) != nullptr; })
        .Select([](World::WorldObjectFlow* const& flow) { return dynamic_cast<IHudTradeBuilding*>(flow); });
}

IHudPlayer* HudWorld::FindPlayer() const {
    if (_playerVersion != _world->ObjectsVersion()) {
        _player = nullptr;
        // The player's death component answers for the player (or a flow that is one itself).
        for (World::WorldObjectFlow* flow : _world->GetObjects()) {
            if ((_player = dynamic_cast<IHudPlayer*>(flow)))
                break;
            if (dynamic_cast<World::IPlayerFlow*>(flow) && flow->TryGet(_player))
                break;
        }
        _playerVersion = _world->ObjectsVersion();
    }
    return _player;
}

} // namespace Tarnvale::Startup
