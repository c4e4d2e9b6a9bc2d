#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/buildings/IConsumableFlow.h"
#include "game/buildings/ISpeedUpAgent.h"
#include "game/buildings/unlock/UnlockBuildingConfig.h"
#include "game/persistence/catalogue/BuildingStates.h"
#include "game/world/IUnlockBuilding.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablePersistenceId;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class TimeService;
class VibrationService;
} // namespace Tarnvale::Core
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class UnlockBuildingConsumablesPersistentComponent;
class UnlockBuildingStatePersistentComponent;
class UnlockTimePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Services::Notifications {
class IPushNotificationService;
} // namespace Tarnvale::Services::Notifications
namespace Tarnvale::World {
class ConfigIdProvider;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
}

namespace Tarnvale::Gameplay::Buildings {

using Persistence::UnlockBuildingStates;

class UnlockBuildingActionBase;

/// A building, gate, obstacle or area of a base level kept locked until its price is brought,
/// its countdown has run out and it is claimed. Three kinds by its config: free (no price row),
/// paid (rows, a duration not above 1e-4 s) and timed (rows and a longer duration). Saved on its
/// world-object id in the level storage: the state (all kinds), the brought amounts (paid and
/// timed) and the countdown's UTC start, -1 while none runs (timed).
///
/// Live edges start things: a timed object registers its reminder on Idle -> Progress and runs
/// its unlock actions on Claim -> Unlocked; the others run them on Idle -> Unlocked. Any other
/// edge only changes the state, and a state read from the save starts nothing. The actions run
/// in list order under one input block, on the object's own token (cancelled at Clear).
/// Main thread only.
class UnlockBuildingFlow : public World::WorldObjectFlow,
                           public World::IUnlockBuilding,
                           public IConsumableFlow,
                           public ISpeedUpAgent {
public:
    UnlockBuildingFlow() = default;
    /// A copy keeps the authored config id and actions (remapped by OnCopied).
    UnlockBuildingFlow(const UnlockBuildingFlow& other);
    ~UnlockBuildingFlow() override;

    using World::WorldObjectFlow::Resolve;
    /// As Resolve, but null when nothing binds T (the views' optional collaborators).
    template <typename T>
    std::shared_ptr<T> TryResolve() const {
        return Container().TryResolve<T>();
    }

    /// The config id text (empty without a provider).
    std::string ConfigId() const;
    /// The record read at Init.
    const UnlockBuildingConfig& Config() const { return _config; }
    /// The saved state (Idle before Init).
    UnlockBuildingStates GetState() const;
    /// Stores a new state; the live edges above follow. InvalidOperationException before Init.
    void SetState(UnlockBuildingStates state);
    /// The saved state as a reactive value: replays its value, then every change.
    const Engine::IReadOnlyReactiveProperty<UnlockBuildingStates>& StateProperty() const;
    /// What was brought, one entry per price row in price order (paid and timed kinds; null for a free one).
    Persistence::UnlockBuildingConsumablesPersistentComponent* Consumables() const { return _consumables.get(); }
    /// The countdown's saved UTC start, -1 while none runs (timed kind; null otherwise).
    Persistence::UnlockTimePersistentComponent* UnlockStartTime() const { return _startTime.get(); }

    /// The price has a row (paid or timed).
    bool IsConsumablesUnlock() const { return !_config.UnlockPrice.empty(); }
    /// Rows and a duration above 1e-4 s (timed).
    bool IsConsumablesProgressUnlock() const { return IsConsumablesUnlock() && IsProgressUnlock(); }
    /// A duration above 1e-4 s, whatever the price.
    bool IsProgressUnlock() const { return _config.UnlockDuration > UnlockBuildingConfig::kTimedDurationThreshold; }
    /// Exactly one price row.
    bool IsSingleConsumableUnlock() const { return _config.UnlockPrice.size() == 1; }
    /// Sets Unlocked at once, whatever the state.
    void ForceUnlock() { SetState(UnlockBuildingStates::Unlocked); }

    /// Brought units of price row `row`.
    int GetBroughtAmount(size_t row) const;
    /// Units still missing from row `row` (0 when it is paid).
    int GetMissingAmount(size_t row) const;
    /// Every row is brought in full.
    bool IsPricePaid() const;
    /// Withdraws up to `units` of row `row`'s consumable (never more than the player owns) under
    /// (object name, "Unlock"), adds what was taken to the row's brought amount and asks for a save
    /// of the level storage's file in the same frame, so a kill right after keeps both. Returns
    /// the units taken. ArgumentOutOfRangeException for a row past the price.
    int BringConsumables(size_t row, int units);
    /// With the whole price in and the state Idle: Progress for a timed object, Unlocked otherwise.
    /// False (nothing changes) when a row still lacks units or the state is not Idle.
    bool CompletePrice();

    /// Brought + owned for the row of `entry`, found by identity in the price (the same object,
    /// not an equal one); ArgumentOutOfRangeException for a row the price does not hold.
    int GetCurrentAmount(const Consumables::RewardAmountConfig& entry, const Consumables::ConsumableData& data) override;
    /// Brought of the first row named `consumableName` + owned of `id`; InvalidOperationException
    /// when no row has the name.
    int GetCurrentAmount(const std::string& consumableName, const Consumables::ConsumablePersistenceId& id);

    // IUnlockBuilding, IConsumableFlow, ISpeedUpAgent
    const std::shared_ptr<World::WorldObjectId>& Id() const override { return World::WorldObjectFlow::Id(); }
    const Engine::IReadOnlyReactiveProperty<World::UnlockBuildingStates>& UnlockState() const override {
        return _worldState;
    }
    ConsumableFlowState GetConsumableFlowState() const override;
    const std::vector<Consumables::RewardAmountConfig>* Price() const override;
    Engine::Transform* GetTransform() const override;
    const ISpeedUpAgentConfig& SpeedUpConfig() const override { return _config; }
    float Duration() const override { return _config.UnlockDuration; }
    const Engine::IReadOnlyReactiveProperty<double>& TimeLeft() const override { return _timeLeft; }
    /// Lowers TimeLeft by `time` (to -1 when nothing is left) and moves the saved start back by
    /// the whole `time`, so a restart computes the same remaining time.
    void SpeedUp(float time) override;

    /// Runs the actions in list order under one input block, released on every exit; an action
    /// that fails ends the run there (its failure is rethrown).
    Engine::Task<> UnlockAsync(Engine::CancellationToken ct);

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockBuildingFlow>& Fields();

    /// Authoring, for objects built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetActions(std::vector<UnlockBuildingActionBase*> actions) { _actions = std::move(actions); }

protected:
    /// Reads the config (ArgumentException "Can not resolve ID = <id>" without a record), checks
    /// its rows, then gets or creates the saved components of the kind and subscribes to the state.
    void OnInit() override;
    /// The timed kind's countdown loop; the others return at once.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;
    std::shared_ptr<void> ResolveAgentService(std::type_index type) const override;

private:
    void CheckPrice() const;
    void LoadSaved();
    void OnStateChanged(UnlockBuildingStates previous, UnlockBuildingStates current);
    Engine::Task<> RunUnlockSequenceAsync(Engine::CancellationToken ct);

    World::ConfigIdProvider* _configId = nullptr;
    std::vector<UnlockBuildingActionBase*> _actions;

    UnlockBuildingConfig _config;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Ui::IPlayerInputBlocker> _input;
    std::shared_ptr<Services::Notifications::IPushNotificationService> _notifications;
    std::shared_ptr<Persistence::UnlockBuildingStatePersistentComponent> _state;
    std::shared_ptr<Persistence::UnlockBuildingConsumablesPersistentComponent> _consumables;
    std::shared_ptr<Persistence::UnlockTimePersistentComponent> _startTime;
    Engine::ReactiveProperty<double> _timeLeft{-1.0};
    Engine::ReactiveProperty<World::UnlockBuildingStates> _worldState{World::UnlockBuildingStates::Idle};
    std::unique_ptr<Engine::CancellationTokenSource> _cancellation;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Buildings
