#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterConfigs.h"
#include "game/buildings/boosters/IBooster.h"
#include "game/world/ISpeedBooster.h"

namespace Tarnvale::Core {
class IConfigsService;
class TimeService;
} // namespace Tarnvale::Core
namespace Tarnvale::Localization {
class RewardOptionPopupData;
}
namespace Tarnvale::Persistence {
class SharedPersistenceService;
class SpeedUpBoosterPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class WorldObjectsService;
}

namespace Tarnvale::Gameplay::Buildings {

class BoosterPlayer;
class BoosterPickupFlowBase;
class SpeedUpPickupFlow;

/// The nearest pickup to `position` whose interactable holds no agent (the earlier one on a tie);
/// null when none qualifies. Allocates nothing.
BoosterPickupFlowBase* ChooseNearestPickup(const std::vector<BoosterPickupFlowBase*>& flows, const glm::vec3& position);

/// Makes the player walk SpeedUpMultiplier times faster for UsageTime seconds. It shows one of the
/// level's speed pickups at a time, the nearest to the player, for PickUpDisableTime seconds; after
/// a boost (or a lapsed pickup) it waits InactiveTime before showing the next. A boost's UTC start
/// is saved, so a restart resumes its rest. Main thread only.
class SpeedUpBooster : public IBooster, public World::ISpeedBooster {
public:
    static constexpr const char* kAdsLocation = "speed_up_booster";
    static constexpr const char* kLabel = "Speed Up";

    SpeedUpBooster(SpeedUpBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                   std::shared_ptr<BoosterPlayer> player,
                   std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                   std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService,
                   std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData);
    ~SpeedUpBooster() override;

    void Init();
    void Run();
    void Clear();

    bool IsFirstTime() const override;
    const Consumables::RewardAmountConfig& Price() const override { return _boosterConfig.Price; }
    const std::string& AdsLocation() const override { return _adsLocation; }
    const Persistence::PersistenceId& GetBoosterId() const override { return _boosterId; }
    void ActiveBooster() override;
    std::pair<const Localization::DynamicLocalizationBinding*, std::string> BoosterLabel() const override;

    float GetSpeedBoost() const override { return _activeTimeLeft > 0 ? _boosterConfig.SpeedUpMultiplier : 1.0f; }
    bool IsSpeedBoosted() const { return _activeTimeLeft > 0; }
    float GetActiveTimeLeft() const { return _activeTimeLeft; }
    float GetActiveTimeDuration() const { return _boosterConfig.UsageTime; }
    /// True when a boost starts, false when it ends.
    Engine::Observable<bool> OnSpeedUpBoostedAsObservable() const { return _onSpeedUpBoosted.AsObservable(); }
    /// Resumes a boost saved less than UsageTime ago.
    void SetBoosterTime();
    /// The pickup shown now; null while none is.
    BoosterPickupFlowBase* ShownPickup() const { return _shown; }
    const SpeedUpBoosterConfig& Config() const { return _boosterConfig; }
    const std::shared_ptr<Persistence::SpeedUpBoosterPersistentComponent>& SpeedUpBoosterPersistentComponent() const {
        return _component;
    }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct);
    Engine::Task<> PickupFlowsWorkAsync(Engine::CancellationToken ct);

    SpeedUpBoosterArgs _args;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<BoosterPlayer> _player;
    std::shared_ptr<Persistence::SharedPersistenceService> _sharedPersistenceService;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<Localization::RewardOptionPopupData> _rewardOptionData;
    std::shared_ptr<Persistence::SpeedUpBoosterPersistentComponent> _component;
    Persistence::PersistenceId _boosterId;
    std::string _adsLocation = kAdsLocation;
    Engine::Subject<bool> _onSpeedUpBoosted;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    SpeedUpBoosterConfig _boosterConfig;
    float _activeTimeLeft = 0;
    std::vector<BoosterPickupFlowBase*> _speedUpFlows;
    BoosterPickupFlowBase* _shown = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
