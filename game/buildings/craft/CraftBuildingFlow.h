#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/buildings/craft/CraftBuildingConfig.h"
#include "game/buildings/craft/ISimpleGetAgent.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Core {
class TimeService;
}
namespace Tarnvale::Persistence {
class CraftAmountPersistentComponent;
class CraftStatePersistentComponent;
class CraftTimePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Services::Notifications {
class IPushNotificationService;
} // namespace Tarnvale::Services::Notifications
namespace Tarnvale::World {
class ConfigIdProvider;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Buildings {

using Persistence::CraftBuildingStates;

class CraftBuildingViewBase;

/// A building that turns consumables into another one over real UTC time, in batches: a batch of
/// n units costs n times the per-unit price, works n times the per-unit duration (also while the
/// game is closed) and gives n times the per-unit result. Saved on its world-object id in the
/// level storage: the state, the batch's UTC start (-1 while none runs) and the batch size.
///
/// The ordinary craft view starts and collects through TryStartCraft and Collect; the gas view
/// keeps a batch of ten running by itself. A live Idle -> Work registers the reminder for the end
/// of the batch; nothing else does. Main thread only.
class CraftBuildingFlow : public World::WorldObjectFlow,
                          public IConsumableFlow,
                          public ISpeedUpAgent,
                          public ISimpleGetAgent,
                          public Hud::IHudCraftBuilding {
public:
    CraftBuildingFlow() = default;
    /// A copy keeps the authored config id.
    CraftBuildingFlow(const CraftBuildingFlow& other);
    ~CraftBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    using World::WorldObjectFlow::TryResolve;

    /// The config id text (empty without a provider).
    std::string ConfigId() const override;
    /// The record read at Init.
    const CraftBuildingConfig& Config() const { return _config; }

    /// The saved state (Idle before Init).
    CraftBuildingStates GetState() const;
    /// Stores a new state. InvalidOperationException before Init.
    void SetState(CraftBuildingStates state);
    /// The saved state: replays its value, then every change. InvalidOperationException before Init.
    const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& StateProperty() const;
    /// The saved start of the running batch, UTC seconds; -1 when none runs (and before Init).
    double CraftStartTime() const;
    void SetCraftStartTime(double utcSeconds);
    /// The saved batch size (1 before Init).
    int CraftAmount() const override;
    void SetCraftAmount(int amount);
    /// Sets the countdown directly (the gas view puts collected units' time back into it).
    void SetTimeLeft(double seconds) { _timeLeft.SetValue(seconds); }

    /// The whole units of the running batch made so far: floor(min((D x n - TimeLeft) / D, n)) in
    /// single precision, D the duration per unit and n the batch size; n while no countdown runs.
    int GetCurrentAmount() const;
    /// The largest batch the player can pay now (the smallest owned / amount over the price rows;
    /// int max without rows).
    int GetAffordableAmount();

    /// In Idle with every row owned CraftAmount times: Work, then every row withdrawn with the
    /// multiplier CraftAmount under (object name, "Craft"). False, changing nothing, otherwise.
    bool TryStartCraft();
    /// In Done: gives the result CraftAmount times under (object name, "Craft"), sets the batch
    /// size to 1 and the state to Idle, and returns the batch size collected; 0 otherwise.
    int Collect();

    // IConsumableFlow
    ConsumableFlowState GetConsumableFlowState() const override;
    const std::vector<Consumables::RewardAmountConfig>* Price() const override { return &_config.CraftPrice; }
    /// a + p x b; in Done a + p x (b + CraftAmount x result amount): a the player's amount of
    /// `data`, b that of the product, p the row's amount. Throws the storage's missing-component
    /// error for a consumable the level storage does not hold.
    int GetCurrentAmount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData& data) override;
    Engine::Transform* GetTransform() const override;

    // ISpeedUpAgent, ISimpleGetAgent
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return World::WorldObjectFlow::Id(); }
    const ISpeedUpAgentConfig& SpeedUpConfig() const override { return _config; }
    /// CraftDuration x CraftAmount.
    float Duration() const override;
    const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const override { return _timeLeft; }
    /// Lowers TimeLeft by `time` (to -1 when nothing is left) and moves the saved start back by
    /// `time`, so a restart computes the same time left.
    void SpeedUp(float time) override;

    // Hud::IHudCraftBuilding
    bool HasCraftBuildingView() const override { return _hasCraftBuildingView; }
    Hud::CraftBuildingStates CraftState() const override;
    const Engine::IReadOnlyReactiveProperty<CraftBuildingStates>& CraftStateProperty() const override {
        return StateProperty();
    }
    const Engine::IReadOnlyReactiveProperty<double>& CraftTimeLeft() const override { return _timeLeft; }
    const Consumables::RewardAmountConfig& CraftResult() const override { return _config.CraftResult; }
    float CraftDuration() const override { return _config.CraftDuration; }
    /// Through the level's consumables catalogue.
    std::string CraftResultSprite() const override;
    Engine::Transform* CraftBuildingTransform() const override { return GetTransform(); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<CraftBuildingFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }

protected:
    /// Reads and checks the config (ArgumentException naming the building and the field for a bad
    /// one), gets or creates the saved components and subscribes the reminder.
    void OnInit() override;
    /// The countdown loop: waits for Work, counts the batch down, then sets Done.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;
    std::shared_ptr<void> ResolveAgentService(std::type_index type) const override;
    std::shared_ptr<void> ResolveSimpleGetService(std::type_index type) const override;

private:
    void CheckConfig() const;
    void CheckConsumable(const std::string& name, const std::string& field) const;
    void LoadSaved();
    int Owned(const std::string& name);
    Consumables::TransactionSource Source() const;

    World::ConfigIdProvider* _configId = nullptr;

    CraftBuildingConfig _config;
    bool _hasCraftBuildingView = false;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Services::Notifications::IPushNotificationService> _notifications;
    std::shared_ptr<Persistence::CraftStatePersistentComponent> _state;
    std::shared_ptr<Persistence::CraftTimePersistentComponent> _startTime;
    std::shared_ptr<Persistence::CraftAmountPersistentComponent> _amount;
    Engine::ReactiveProperty<double> _timeLeft{-1.0};
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Buildings
