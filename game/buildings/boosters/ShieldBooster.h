#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterConfigs.h"
#include "game/buildings/boosters/IBooster.h"

namespace Tarnvale::Core {
class IConfigsService;
class TimeService;
} // namespace Tarnvale::Core
namespace Tarnvale::Localization {
class RewardOptionPopupData;
}
namespace Tarnvale::Persistence {
class SharedPersistenceService;
class ShieldBoosterPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Buildings {

class BoosterPlayer;
class BoosterPickupFlowBase;

/// Gives the player ShieldPoints of shield. While the player has no shield it shows one of the
/// level's shield pickups at a time, the nearest, for PickUpDisableTime seconds; the shield comes
/// once the taken pickup hides, and the next pickup follows InactiveTime after the shield is used
/// up (or after a lapsed pickup). Main thread only.
class ShieldBooster : public IBooster {
public:
    static constexpr const char* kAdsLocation = "shield_booster";
    static constexpr const char* kLabel = "Shield";

    ShieldBooster(ShieldBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                  std::shared_ptr<BoosterPlayer> player,
                  std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                  std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService,
                  std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData);
    ~ShieldBooster() override;

    void Init();
    void Run();
    void Clear();

    bool IsFirstTime() const override;
    const Consumables::RewardAmountConfig& Price() const override { return _boosterConfig.Price; }
    const std::string& AdsLocation() const override { return _adsLocation; }
    const Persistence::PersistenceId& GetBoosterId() const override { return _boosterId; }
    void ActiveBooster() override;
    std::pair<const Localization::DynamicLocalizationBinding*, std::string> BoosterLabel() const override;

    float GetShieldPoints() const { return _boosterConfig.ShieldPoints; }
    BoosterPickupFlowBase* ShownPickup() const { return _shown; }
    const ShieldBoosterConfig& Config() const { return _boosterConfig; }
    const std::shared_ptr<Persistence::ShieldBoosterPersistentComponent>& ShieldBoosterPersistentComponent() const {
        return _component;
    }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    Engine::Task<> PickupFlowsWorkAsync(Engine::CancellationToken ct);
    float PlayerShield() const;

    ShieldBoosterArgs _args;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<BoosterPlayer> _player;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Localization::RewardOptionPopupData> _rewardOptionData;
    std::shared_ptr<Persistence::ShieldBoosterPersistentComponent> _component;
    Persistence::PersistenceId _boosterId;
    std::string _adsLocation = kAdsLocation;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    ShieldBoosterConfig _boosterConfig;
    std::vector<BoosterPickupFlowBase*> _shieldFlows;
    BoosterPickupFlowBase* _shown = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
