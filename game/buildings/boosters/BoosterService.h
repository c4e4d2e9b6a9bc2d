#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/buildings/boosters/DamageBooster.h"
#include "game/buildings/boosters/ShieldBooster.h"
#include "game/buildings/boosters/SpeedUpBooster.h"
#include "game/combat/weapons/IDamageBooster.h"
#include "game/world/IPlayerBoosters.h"
#include "game/world/ISpeedBooster.h"

namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Buildings {

/// The level's three temporary boosters. The level start-up calls Init and Run at their places in
/// its order; the level's scope disposes it, which ends every booster's loops. It answers the
/// player's motion and the melee attack for the speed and the damage booster.
/// Level object scope (bound by BoosterInstaller); main thread only.
class BoosterService : public Engine::IDisposable,
                       public World::ISpeedBooster,
                       public Combat::IDamageBooster,
                       public World::IPlayerBoosters {
public:
    using Inject = Engine::Inject<World::WorldObjectsService, Core::IConfigsService, Persistence::SharedPersistenceService,
                                  Core::TimeService, Localization::RewardOptionPopupData>;

    BoosterService(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Core::IConfigsService> configsService,
                   std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                   std::shared_ptr<Core::TimeService> time,
                   std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData, DamageBoosterArgs damageArgs,
                   SpeedUpBoosterArgs speedUpArgs, ShieldBoosterArgs shieldArgs);
    /// As above with the player read through `player` (tests).
    BoosterService(std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<BoosterPlayer> player,
                   std::shared_ptr<Core::IConfigsService> configsService,
                   std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                   std::shared_ptr<Core::TimeService> time,
                   std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData, DamageBoosterArgs damageArgs,
                   SpeedUpBoosterArgs speedUpArgs, ShieldBoosterArgs shieldArgs);
    ~BoosterService() override;

    /// Init of the damage, the speed and the shield booster, in that order.
    void Init();
    void Run();
    void Dispose() override;

    Buildings::DamageBooster& DamageBooster() { return _damageBooster; }
    Buildings::SpeedUpBooster& SpeedUpBooster() { return _speedUpBooster; }
    Buildings::ShieldBooster& ShieldBooster() { return _shieldBooster; }

    float GetSpeedBoost() const override { return _speedUpBooster.GetSpeedBoost(); }
    int GetDamageBoost(const World::WorldObjectId* weaponTypeId) const override {
        return _damageBooster.GetDamageBoost(weaponTypeId);
    }

    Engine::Observable<bool> OnSpeedUpBoostedAsObservable() const override {
        return _speedUpBooster.OnSpeedUpBoostedAsObservable();
    }
    Engine::Observable<bool> OnDamageBoostedAsObservable() const override {
        return _damageBooster.OnDamageBoostedAsObservable();
    }

private:
    Buildings::DamageBooster _damageBooster;
    Buildings::SpeedUpBooster _speedUpBooster;
    Buildings::ShieldBooster _shieldBooster;
};

} // namespace Tarnvale::Gameplay::Buildings
