#pragma once

#include <cstdint>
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

    /// Walks the craft buildings, listed again only when the world's objects changed: per frame it
    /// costs the number of craft buildings, not of objects, and allocates nothing.
    bool AnyCraftBuildingWorkingOrDone() const override;
    std::vector<Gameplay::Hud::IHudCraftBuilding*> CraftBuildings() const override;
    std::vector<Gameplay::Hud::IHudTradeBuilding*> TradeBuildings() const override;
    Engine::Observable<Gameplay::Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override;
    /// Looked up again only when the world's objects changed.
    Gameplay::Hud::IHudPlayer* FindPlayer() const override;
    /// Walks the registry comparing ids; an answer is made once per building and kept.
    Gameplay::Hud::IHudUnlockBuilding* FindUnlockBuilding(const World::WorldObjectId& id) const override;
    /// The first runner's notification component; null before the runner is initialised.
    Gameplay::Hud::IHudTutorialNotification* FindTutorialNotification() const override;

private:
    std::shared_ptr<World::WorldObjectsService> _world;
    mutable std::vector<const Gameplay::Hud::IHudCraftBuilding*> _craftBuildings;
    mutable std::uint64_t _craftBuildingsVersion = ~std::uint64_t{0};
    mutable Gameplay::Hud::IHudPlayer* _player = nullptr;
    mutable std::uint64_t _playerVersion = ~std::uint64_t{0};
    mutable std::vector<std::unique_ptr<Gameplay::Hud::IHudUnlockBuilding>> _unlockBuildings;
};

} // namespace Tarnvale::Startup
