#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/combat/equipment/EquipmentConfig.h"
#include "game/combat/equipment/EquipmentId.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/world/IEquipmentLevels.h"

namespace Tarnvale::Consumables {
class ConsumablesService;
}
namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class EquipmentLevelPersistentComponent;
class LevelPersistenceService;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class WorldObjectFlow;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class Health;

/// The player's equipment: one saved level per catalogue item in the level storage (-1 = not
/// owned, 0 once obtained, higher after upgrades), the changes of those levels, the upgrade
/// prices, and the powers they give: AttackPower (the items' damage), HealthPower (the player's
/// base health plus the items' health, which becomes the player's maximum) and CombatPower.
///
/// One per level (level-object scope). Init in the level's init phase after the ledger's; Run in
/// its run phase; level changes come between Run and Dispose. A computation waits, frame by
/// frame, for the registry's first player flow (World::IPlayerFlow) with a Health, then fully
/// heals it at its new maximum; one starts at Run, at every level change and at every respawn
/// of the player (its World::IPlayerRespawnSource). Main thread only.
class EquipmentsService : public Engine::IDisposable, public World::IEquipmentLevels {
public:
    using Interfaces = Engine::Interfaces<World::IEquipmentLevels>;
    using Inject = Engine::Inject<Persistence::LevelPersistenceService, EquipmentsData, Core::IConfigsService,
                                  World::WorldObjectsService, Consumables::ConsumablesService>;

    EquipmentsService(std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                      std::shared_ptr<EquipmentsData> equipmentsData, std::shared_ptr<Core::IConfigsService> configsService,
                      std::shared_ptr<World::WorldObjectsService> world,
                      std::shared_ptr<Consumables::ConsumablesService> consumablesService);
    ~EquipmentsService() override;
    EquipmentsService(const EquipmentsService&) = delete;
    EquipmentsService& operator=(const EquipmentsService&) = delete;

    /// Creates the level record (-1) of every catalogue item that has none; saved levels are kept.
    void Init();
    /// Starts the first computation and the watch for the player's respawns.
    void Run();
    /// Cancels the waiting computations and ends the respawn subscription.
    void Dispose() override;

    /// `id` is set and the storage holds its level (every catalogue item does after Init).
    bool HasEquipment(const EquipmentId* id) const;
    /// The saved level (-1 = not owned). InvalidOperationException "No EquipmentLevelPersistentComponent
    /// component found with id <guid>" for an id without a level.
    const Engine::IReadOnlyReactiveProperty<int>& GetEquipmentLevel(const EquipmentId& id) const;

    /// Sets the level of the named item; false for an unknown name, an item without a level, or
    /// the level it already has (then nothing is saved or emitted).
    bool TryEquipmentLevelChange(const std::string& name, int level);
    bool TryEquipmentLevelChange(const EquipmentId& id, int level);
    /// Raises the item's level by one (from -1 it becomes owned). Checks neither price nor the
    /// last level: the inventory screen checks HasEnoughConsumables first and takes the price.
    bool TryEquipmentLevelUp(const EquipmentId& id);
    bool TryEquipmentLevelUp(const std::string& name);
    /// Writes the level, starts a computation, then emits `id`.
    void EquipmentLevelChange(const EquipmentId& id, int newValue);

    /// The record at `level` of `config`; null for a level outside the records.
    static const EquipmentUpgradeLevelConfig* GetUpgradeLevelConfig(const IUpgradeItemConfig& config, int level);
    /// The ledger holds the price of `level` (rows of one consumable summed); false for a level
    /// outside the records.
    bool HasEnoughConsumables(const EquipmentConfig& config, int level) const;

    /// Emits the id of every item whose level changed. Subscribers dispose their handles.
    Engine::Observable<std::shared_ptr<const EquipmentId>> OnEquipmentLevelChangeAsObservable() const {
        return _onEquipmentLevelChange.AsObservable();
    }
    // World::IEquipmentLevels: the same answers for an id read as a world-object id (the player's
    // skin cannot name EquipmentId).
    bool HasLevel(const World::WorldObjectId* id) const override;
    int LevelOf(const World::WorldObjectId& id) const override;
    Engine::Observable<std::shared_ptr<const World::WorldObjectId>> OnLevelChangeAsObservable() const override;

    const Engine::IReadOnlyReactiveProperty<int>& CombatPower() const { return _combatPower; }
    int AttackPower() const { return _attackPower; }
    int HealthPower() const { return _healthPower; }

private:
    std::shared_ptr<Persistence::EquipmentLevelPersistentComponent> FindLevel(const EquipmentId& id) const;
    std::shared_ptr<const EquipmentId> CatalogueId(const EquipmentId& id) const;
    /// The registry's first player flow, or null.
    World::WorldObjectFlow* FindPlayer() const;
    Health* FindPlayerHealth() const;
    /// Starts a computation under the run's token; nothing before Run or after Dispose (Run computes).
    void StartCalculatePower();
    Engine::Task<> CalculatePowerAsync(Engine::CancellationToken ct);
    Engine::Task<> OnPlayerRespawnAsync(Engine::CancellationToken ct);

    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<EquipmentsData> _equipmentsData;
    std::shared_ptr<Core::IConfigsService> _configsService;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesService> _consumablesService;
    Engine::Subject<std::shared_ptr<const EquipmentId>> _onEquipmentLevelChange;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    Engine::ReactiveProperty<int> _combatPower{0};
    int _attackPower = 0;
    int _healthPower = 0;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    // The last registry walk for the player (a destroyed flow leaves the registry, which
    // changes its version).
    mutable World::WorldObjectFlow* _player = nullptr;
    mutable std::uint64_t _playerScanVersion = 0;
    mutable bool _playerScanned = false;
};

} // namespace Tarnvale::Gameplay::Combat
