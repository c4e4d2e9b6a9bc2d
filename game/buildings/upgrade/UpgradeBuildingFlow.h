#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/buildings/IExtraConsumablesAgent.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/buildings/upgrade/UpgradeBuildingLevelConfig.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class UpgradeStatePersistentComponent;
class UpgradeTimePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Services::Notifications {
class IPushNotificationService;
} // namespace Tarnvale::Services::Notifications
namespace Tarnvale::World {
class WorldObjectIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Combat {
class UpgradeFlow;
class WeaponLevelData;
class WeaponsData;
} // namespace Tarnvale::Gameplay::Combat

namespace Tarnvale::Gameplay::Buildings {

using Persistence::UpgradeBuildingStates;

/// The weapon bench of a base level: it raises one weapon's level by a timed job. The player pays
/// the next level's price (Idle -> Work), the job runs for that level's Duration on the UTC clock,
/// so time spent with the game closed counts (Work -> Done), and collecting raises the weapon's
/// level (Done -> Idle). The level itself is the weapon's UpgradeFlow's, found by `WeaponId`
/// and initialised before the bench; the bench saves only its state and the job's UTC start (-1
/// while none runs) on its own id in the level storage. A live Idle -> Work schedules the upgrade
/// reminder; a state read from the save schedules nothing. Main thread only.
class UpgradeBuildingFlow : public World::WorldObjectFlow,
                            public IConsumableFlow,
                            public ISpeedUpAgent,
                            public IExtraConsumablesAgent {
public:
    UpgradeBuildingFlow() = default;
    UpgradeBuildingFlow(const UpgradeBuildingFlow& other);
    ~UpgradeBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    /// As Resolve, but null when nothing binds T (the view's optional collaborators).
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        return Container().TryResolve<T>();
    }

    /// The weapon's id (null without a provider).
    std::shared_ptr<World::WorldObjectId> WeaponId() const;
    /// The weapon's upgrade flow (null before Init).
    Combat::UpgradeFlow* WeaponUpgrade() const { return _weaponUpgrade; }
    /// The weapon's config record, read at Init.
    const Combat::WeaponUpgradeConfig& WeaponConfig() const { return _weaponConfig; }
    /// The level the weapon gets next; null at its last level.
    const UpgradeBuildingLevelConfig* WeaponUpgradeConfig() const {
        return _weaponUpgradeConfig ? &*_weaponUpgradeConfig : nullptr;
    }

    /// The saved state (Idle before Init).
    UpgradeBuildingStates GetState() const;
    /// The saved state as a reactive value: replays its value, then every change.
    const Engine::IReadOnlyReactiveProperty<UpgradeBuildingStates>& State() const;
    /// The running job's saved UTC start, -1 while none runs (null before Init).
    Persistence::UpgradeTimePersistentComponent* UpgradeStartTime() const { return _upgradeStartTime.get(); }

    /// Pays the next level and starts the job: nothing unless Idle and the weapon's CanUpgrade
    /// (a next level and every price row owned). Returns whether it started.
    bool StartUpgrade();
    /// Raises the weapon's level by one without a second payment and goes back to Idle; nothing
    /// outside Done. A weapon already at its last level (raised elsewhere meanwhile) is logged and
    /// the bench goes back to Idle all the same.
    void Collect();
    /// The weapon's picture of the level shown for the next raise (the last level at the top);
    /// null when the weapon's catalogue entry has no such level.
    const Combat::WeaponLevelData* GetNextWeaponLevelData() const;

    // IConsumableFlow, ISpeedUpAgent, IExtraConsumablesAgent
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return World::WorldObjectFlow::Id(); }
    ConsumableFlowState GetConsumableFlowState() const override;
    /// The next level's price; null at the last level.
    const std::vector<Consumables::RewardAmountConfig>* Price() const override;
    /// What the player owns of `data`'s consumable; the row is not consulted.
    int GetCurrentAmount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData& data) override;
    Engine::Transform* GetTransform() const override;
    const ISpeedUpAgentConfig& SpeedUpConfig() const override;
    /// The next level's Duration; 0 at the last level.
    float Duration() const override;
    const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const override { return _timeLeft; }
    /// Lowers TimeLeft by `time` (to -1 when nothing is left) and moves the saved start back by the
    /// whole `time`, so a restart keeps the gain.
    void SpeedUp(float time) override;
    const IExtraConsumablesPriceConfig* ExtraConsumablesPriceConfig() const override { return WeaponUpgradeConfig(); }
    const IRewardedAdConsumablesAmountConfig* RewardedAdConsumablesAmountConfig() const override {
        return WeaponUpgradeConfig();
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UpgradeBuildingFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetWeaponIdProvider(World::WorldObjectIdProvider* provider) { _weaponId = provider; }

protected:
    /// Finds the weapon's UpgradeFlow (InvalidOperationException naming the bench and the weapon
    /// without one), reads its config record (ArgumentException "Can not resolve ID = <id>"),
    /// checks the offers of every level, then takes or creates the saved state and follows the
    /// weapon's level.
    void OnInit() override;
    /// The job's countdown loop.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;
    std::shared_ptr<void> ResolveAgentService(std::type_index type) const override;
    std::shared_ptr<void> ResolveExtraConsumablesService(std::type_index type) const override;

private:
    void CheckOffers() const;
    void LoadSaved();
    void OnWeaponLevel();
    std::string WeaponText() const;

    World::WorldObjectIdProvider* _weaponId = nullptr;

    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Combat::WeaponsData> _weaponsData;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Services::Notifications::IPushNotificationService> _notifications;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Persistence::UpgradeStatePersistentComponent> _state;
    std::shared_ptr<Persistence::UpgradeTimePersistentComponent> _upgradeStartTime;
    Combat::UpgradeFlow* _weaponUpgrade = nullptr;
    Combat::WeaponUpgradeConfig _weaponConfig;
    std::optional<UpgradeBuildingLevelConfig> _weaponUpgradeConfig;
    Engine::ReactiveProperty<double> _timeLeft{-1.0};
};

} // namespace Tarnvale::Gameplay::Buildings
