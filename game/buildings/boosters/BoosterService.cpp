/*
 * Owns the damage, speed and shield boosters and passes the level's start and end on to them. All
 * three share one BoosterPlayer, the saved storage, the clock and the configs. Init must come
 * before Run, since the damage booster's loop uses the saved component and weapon type that its
 * Init sets.
 */
#include "game/buildings/boosters/BoosterService.h"

#include "game/buildings/boosters/BoosterPlayer.h"

namespace Tarnvale::Gameplay::Buildings {

// world is used twice in this call, so it is copied, not moved: argument evaluation order is
// unspecified, and a move could empty it before BoosterPlayer gets it.
BoosterService::BoosterService(std::shared_ptr<World::WorldObjectsService> world,
                               std::shared_ptr<Core::IConfigsService> configsService,
                               std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                               std::shared_ptr<Core::TimeService> time,
                               std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData,
                               DamageBoosterArgs damageArgs, SpeedUpBoosterArgs speedUpArgs, ShieldBoosterArgs shieldArgs)
    : BoosterService(world, std::make_shared<BoosterPlayer>(world), std::move(configsService),
                     std::move(sharedPersistenceService), std::move(time), std::move(rewardOptionData),
                     std::move(damageArgs), std::move(speedUpArgs), std::move(shieldArgs)) {}

// The shared pointers are copied into each booster because the next one needs them too; just the
// records, used once, are moved.
BoosterService::BoosterService(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<BoosterPlayer> player,
                               std::shared_ptr<Core::IConfigsService> configsService,
                               std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                               std::shared_ptr<Core::TimeService> time,
                               std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData,
                               DamageBoosterArgs damageArgs, SpeedUpBoosterArgs speedUpArgs, ShieldBoosterArgs shieldArgs)
    : _damageBooster(std::move(damageArgs), player, sharedPersistenceService, time, configsService),
      _speedUpBooster(std::move(speedUpArgs), world, player, sharedPersistenceService, time, configsService,
                      rewardOptionData),
      _shieldBooster(std::move(shieldArgs), world, player, sharedPersistenceService, time, configsService,
                     rewardOptionData) {}

// The scope may already have called Dispose; a second Clear on the damage booster finds no token
// source and returns.
BoosterService::~BoosterService() {
    Dispose();
}

void BoosterService::Init() {
    _damageBooster.Init();
    _speedUpBooster.Init();
    _shieldBooster.Init();
}

void BoosterService::Run() {
    _damageBooster.Run();
    _speedUpBooster.Run();
    _shieldBooster.Run();
}

void BoosterService::Dispose() {
    _damageBooster.Clear();
    _speedUpBooster.Clear();
    _shieldBooster.Clear();
}

} // namespace Tarnvale::Gameplay::Buildings
