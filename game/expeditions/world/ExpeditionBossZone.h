#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::World {
class WorldObjectIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World
namespace Tarnvale::Gameplay::Combat {
class EnemySpawnerFlow;
class Health;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
}
namespace Tarnvale::Gameplay::Ui {
class HealthBarPresenter;
}

namespace Tarnvale::Gameplay::Expeditions {

/// A zone's boss fight. Its object also marks the zone as a boss zone when it sits on the zone
/// itself; a boss expedition shows the first such zone, others never. The run brings the boss
/// spawner into the registry (and starts it when nothing did yet), then plays the fight.
class ExpeditionsBossZoneFlowBase : public World::WorldObjectFlow {
public:
    ExpeditionsBossZoneFlowBase() = default;
    ExpeditionsBossZoneFlowBase(const ExpeditionsBossZoneFlowBase& other)
        : WorldObjectFlow(other), _enemySpawnerFlow(other._enemySpawnerFlow) {}

    Combat::EnemySpawnerFlow* GetSpawner() const { return _enemySpawnerFlow; }
    void SetSpawner(Combat::EnemySpawnerFlow* spawner) { _enemySpawnerFlow = spawner; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsBossZoneFlowBase>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    virtual Engine::Task<> OnWorkAsync(Engine::CancellationToken ct);

    World::WorldObjectsService& WorldObjects() const { return *_worldObjectsService; }

private:
    Combat::EnemySpawnerFlow* _enemySpawnerFlow = nullptr;
    std::shared_ptr<World::WorldObjectsService> _worldObjectsService;
};

/// The fight of the game: the boss's health bar; below the boss config's threshold the minion
/// spawners under this object wake up, locked on the player until the boss dies and killed then;
/// once the boss is removed the reward pickup shows with a camera focus on it.
class ExpeditionsBossZoneFlowMilitary : public ExpeditionsBossZoneFlowBase {
public:
    static constexpr float kFocusSeconds = 1.0f;
    static constexpr float kMinionKillDamage = 99999.0f;

    ExpeditionsBossZoneFlowMilitary() = default;
    ExpeditionsBossZoneFlowMilitary(const ExpeditionsBossZoneFlowMilitary& other)
        : ExpeditionsBossZoneFlowBase(other), _pickupableId(other._pickupableId) {}

    void SetPickupableId(World::WorldObjectIdProvider* id) { _pickupableId = id; }
    World::WorldObjectIdProvider* PickupableId() const { return _pickupableId; }
    const std::vector<Combat::EnemySpawnerFlow*>& MinionSpawners() const { return _enemySpawnerFlows; }
    /// The running bar, none before the fight and after the boss's removal.
    const std::shared_ptr<Gameplay::Ui::HealthBarPresenter>& HealthBar() const { return _healthBar; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionsBossZoneFlowMilitary>& Fields();

protected:
    Engine::Task<> OnWorkAsync(Engine::CancellationToken ct) override;
    void OnClear() override;

private:
    Engine::Task<> FirstPhaseActivate(Combat::Health* bossEnemyHealth, Engine::CancellationToken ct);
    Engine::Task<> WaitFocus(Engine::Transform* target, Engine::CancellationToken ct);
    void StopHealthBar();

    World::WorldObjectIdProvider* _pickupableId = nullptr;
    std::vector<Combat::EnemySpawnerFlow*> _enemySpawnerFlows;
    /// Taken once when every minion spawner is full; later minions stay out of it.
    std::vector<World::WorldObjectFlow*> _minions;
    Player::PlayerFlow* _playerFlow = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Gameplay::Ui::HealthBarPresenter> _healthBar;
};

/// The scripted runs' probes of the level's first fight: "BossBar" (its bar runs), "BossHealth",
/// "BossMinions" (live minions of the woken spawners) and "BossReward" (the reward shows).
void RegisterBossZoneProbes();

} // namespace Tarnvale::Gameplay::Expeditions
