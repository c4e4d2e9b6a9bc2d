#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterConfigs.h"
#include "game/buildings/boosters/PickupBoosterBase.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"
#include "game/world/ISpeedBooster.h"

namespace Tarnvale::Gameplay::Buildings {

class SpeedUpPickupFlow;

/// Makes the player walk SpeedUpMultiplier times faster for UsageTime seconds. It shows one of the
/// level's speed pickups at a time, the nearest to the player, for PickUpDisableTime seconds; after
/// a boost (or a lapsed pickup) it waits InactiveTime before showing the next. A boost's UTC start
/// is saved, so a restart resumes its rest. Main thread only.
class SpeedUpBooster
    : public PickupBoosterBase<SpeedUpBoosterArgs, SpeedUpBoosterConfig, Persistence::SpeedUpBoosterPersistentComponent>,
      public World::ISpeedBooster {
public:
    static constexpr const char* kAdsLocation = "speed_up_booster";
    static constexpr const char* kLabel = "Speed Up";

    SpeedUpBooster(SpeedUpBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                   std::shared_ptr<BoosterPlayer> player,
                   std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                   std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService,
                   std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData);
    ~SpeedUpBooster() override;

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
    const std::shared_ptr<Persistence::SpeedUpBoosterPersistentComponent>& SpeedUpBoosterPersistentComponent() const {
        return _component;
    }

private:
    void OnNewComponent(Persistence::SpeedUpBoosterPersistentComponent& component) override { component.ActiveTime = -1; }
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;
    Engine::Task<> PickupFlowsWorkAsync(Engine::CancellationToken ct);

    Engine::Subject<bool> _onSpeedUpBoosted;
    float _activeTimeLeft = 0;
};

} // namespace Tarnvale::Gameplay::Buildings
