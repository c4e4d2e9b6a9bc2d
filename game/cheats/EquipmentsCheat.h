/*
 * Declares the object that serves the equipment level button and the rate-us button. Initialize
 * subscribes both and Dispose removes them, so the handlers run only between the two calls.
 */
#pragma once

#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Gameplay::Combat {
class EquipmentsData;
class EquipmentsService;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Services::Ratings {
class IRateUsService;
}
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Equipments buttons: an equipment's level (else the held weapon's), and the rate-us prompt.
class EquipmentsCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Gameplay::Combat::EquipmentsData, Gameplay::Combat::EquipmentsService,
                                  World::WorldObjectsService, Engine::Optional<Services::Ratings::IRateUsService>>;
    // Only rateUs may be null; the other three are required by the Inject list and used without a
    // test.
    EquipmentsCheat(std::shared_ptr<const Gameplay::Combat::EquipmentsData> data,
                    std::shared_ptr<Gameplay::Combat::EquipmentsService> equipments,
                    std::shared_ptr<World::WorldObjectsService> world,
                    std::shared_ptr<Services::Ratings::IRateUsService> rateUs);

    void Initialize() override;
    void Dispose() override;

    /// EquipmentUpgradeLevel counts from 1; the services count from 0.
    void Change();
    // Logs a warning when the level has no rating service.
    void RateUsRequest();

private:
    // Read only: it decides whether the typed name is an equipment and supplies the id.
    std::shared_ptr<const Gameplay::Combat::EquipmentsData> _data;
    std::shared_ptr<Gameplay::Combat::EquipmentsService> _equipments;
    // Searched for the player at each press that needs the weapon; no player is cached that could
    // go stale.
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Services::Ratings::IRateUsService> _rateUs;
    // Set by Initialize. Change reads the name and level from it, so it cannot run earlier.
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
};

} // namespace Tarnvale::Project::Cheats
