#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/buildings/boosters/BoosterArgs.h"
#include "game/buildings/boosters/BoosterConfigs.h"
#include "game/buildings/boosters/PickupBoosterBase.h"
#include "game/persistence/catalogue/BoosterPersistentComponents.h"

namespace Tarnvale::Gameplay::Buildings {

/// Gives the player ShieldPoints of shield. While the player has no shield it shows one of the
/// level's shield pickups at a time, the nearest, for PickUpDisableTime seconds; the shield comes
/// once the taken pickup hides, and the next pickup follows InactiveTime after the shield is used
/// up (or after a lapsed pickup). Main thread only.
class ShieldBooster
    : public PickupBoosterBase<ShieldBoosterArgs, ShieldBoosterConfig, Persistence::ShieldBoosterPersistentComponent> {
public:
    static constexpr const char* kAdsLocation = "shield_booster";
    static constexpr const char* kLabel = "Shield";

    ShieldBooster(ShieldBoosterArgs args, std::shared_ptr<World::WorldObjectsService> world,
                  std::shared_ptr<BoosterPlayer> player,
                  std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                  std::shared_ptr<Core::TimeService> time, std::shared_ptr<Core::IConfigsService> configsService,
                  std::shared_ptr<Localization::RewardOptionPopupData> rewardOptionData);
    ~ShieldBooster() override;

    void ActiveBooster() override;
    std::pair<const Localization::DynamicLocalizationBinding*, std::string> BoosterLabel() const override;

    float GetShieldPoints() const { return _boosterConfig.ShieldPoints; }
    const std::shared_ptr<Persistence::ShieldBoosterPersistentComponent>& ShieldBoosterPersistentComponent() const {
        return _component;
    }

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;
    Engine::Task<> PickupFlowsWorkAsync(Engine::CancellationToken ct);
    float PlayerShield() const;
};

} // namespace Tarnvale::Gameplay::Buildings
