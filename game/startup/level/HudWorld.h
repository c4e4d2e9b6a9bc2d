#pragma once

#include <memory>
#include <vector>

#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the level's world objects: craft buildings, trade buildings and the player
/// are the registered objects whose flows implement the HUD's interfaces for them
/// (`Hud::IHudCraftBuilding`, `Hud::IHudTradeBuilding`, `Hud::IHudPlayer`). A level whose
/// buildings and player are not built yet simply has none. Level object scope; main thread only.
class HudWorld final : public Gameplay::Hud::IHudWorld {
public:
    using Inject = Engine::Inject<World::WorldObjectsService>;
    explicit HudWorld(std::shared_ptr<World::WorldObjectsService> world);

    /// Walks the added objects by index; allocates nothing.
    bool AnyCraftBuildingWorkingOrDone() const override;
    std::vector<Gameplay::Hud::IHudTradeBuilding*> TradeBuildings() const override;
    Engine::Observable<Gameplay::Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override;
    Gameplay::Hud::IHudPlayer* FindPlayer() const override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
};

} // namespace Tarnvale::Startup
