#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/interaction/spawners/WorldObjectsSpawnerBase.h"
#include "game/interaction/spawners/WorldObjectsSpawnerFlow.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class GameObject;
class SplineAnimate;
class Transform;
} // namespace Engine
namespace Tarnvale::Persistence {
class DoorPersistentComponent;
class ExpeditionZoneSelectionIndexPersistentComponent;
class SpawnerIndexPersistentComponent;
class SpawnerHealthPersistentComponent;
class SpawnerAmountPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Gameplay::Pickup {
class OneTimePickupTrigger;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}
namespace Tarnvale::Gameplay::Ui {
class ProgressScreen;
class ProgressScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::World {
class ExpeditionWeaponTargetsPool;
}

namespace Tarnvale::Gameplay::Expeditions {

/// Marks a zone as an expedition's boss zone: a boss expedition shows the first such zone, others never.
class ExpeditionsBossZoneFlowBase : public World::WorldObjectFlow {
public:
    static const Engine::FieldList<ExpeditionsBossZoneFlowBase>& Fields();
};

/// Shows one of an expedition level's alternative zones and keeps the choice until the expedition
/// is cleared.
class ExpeditionZoneSelectionFlow : public World::WorldObjectFlow {
public:
    ExpeditionZoneSelectionFlow() = default;
    ExpeditionZoneSelectionFlow(const ExpeditionZoneSelectionFlow& other)
        : WorldObjectFlow(other), _zones(other._zones), _forceInitObjects(other._forceInitObjects),
          _indexFromExpeditions(other._indexFromExpeditions) {}

    const std::vector<Engine::GameObject*>& Zones() const { return _zones; }
    /// The saved choice; -1 before Init or while none is made.
    int SelectedIndex() const;
    static bool IsBossZone(const Engine::GameObject* zone);

    /// Authoring, for levels built by code.
    void SetZones(std::vector<Engine::GameObject*> zones) { _zones = std::move(zones); }
    void SetIndexFromExpeditions(bool value) { _indexFromExpeditions = value; }
    void SetForceInitObjects(bool value) { _forceInitObjects = value; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<ExpeditionZoneSelectionFlow>& Fields();

protected:
    void OnInit() override;

private:
    int DrawZone(bool isBossLevel, int expeditionIndex);

    std::vector<Engine::GameObject*> _zones;
    bool _forceInitObjects = false;
    bool _indexFromExpeditions = false;
    std::shared_ptr<Persistence::ExpeditionZoneSelectionIndexPersistentComponent> _zoneSelectionIndexPersistentComponent;
};

/// A one-time door: standing in its trigger fills a popup, then it opens for good.
class DoorFlow : public World::WorldObjectFlow {
public:
    DoorFlow() = default;
    DoorFlow(const DoorFlow& other);

    bool IsComplete() const;
    const std::shared_ptr<Gameplay::Ui::ProgressScreenPresenter>& ProgressScreenPresenter() const { return _progressScreenPresenter; }
    Gameplay::Ui::ProgressScreen* ProgressScreen() const;

    /// Authoring, for levels built by code.
    void SetParts(Pickup::OneTimePickupTrigger* trigger, Engine::SplineAnimate* animate, Engine::Transform* rotation,
                  Engine::GameObject* uiInteraction) {
        _trigger = trigger;
        _doorAnimate = animate;
        _doorRotation = rotation;
        _uiInteraction = uiInteraction;
    }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<DoorFlow>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;

private:
    Pickup::OneTimePickupTrigger* _trigger = nullptr;
    Engine::SplineAnimate* _doorAnimate = nullptr;
    Engine::Transform* _doorRotation = nullptr;
    Engine::GameObject* _uiInteraction = nullptr;
    float _doorStartAngle = 0.0f;
    float _doorEndAngle = 90.0f;
    float _circlePopupDuration = 2.0f;
    std::shared_ptr<Persistence::DoorPersistentComponent> _doorPersistentComponent;
    std::shared_ptr<Hud::GameplayScreenPresenter> _gameplayScreenPresenter;
    std::shared_ptr<Gameplay::Ui::ProgressScreenPresenter> _progressScreenPresenter;
};

/// A spawner of one breakable weapon target, drawn once from its ids; the spawner keeps the
/// object's health and never spawns again once it was destroyed.
class ExpeditionWorldObjectSpawnerFlow : public Interaction::WorldObjectsSpawnerFlow {
public:
    ExpeditionWorldObjectSpawnerFlow() = default;
    ExpeditionWorldObjectSpawnerFlow(const ExpeditionWorldObjectSpawnerFlow& other) : WorldObjectsSpawnerFlow(other) {}

    const std::shared_ptr<Persistence::SpawnerIndexPersistentComponent>& SpawnedObjectIndexPersistence() const { return _index; }
    const std::shared_ptr<Persistence::SpawnerHealthPersistentComponent>& SpawnerObjectHealthPersistence() const { return _health; }
    const std::shared_ptr<Persistence::SpawnerAmountPersistentComponent>& DiedObjectsPersistence() const { return _died; }

    static const Engine::FieldList<ExpeditionWorldObjectSpawnerFlow>& Fields();

protected:
    void OnInit() override;

private:
    std::shared_ptr<Persistence::SpawnerIndexPersistentComponent> _index;
    std::shared_ptr<Persistence::SpawnerHealthPersistentComponent> _health;
    std::shared_ptr<Persistence::SpawnerAmountPersistentComponent> _died;
};

class ExpeditionWorldObjectSpawner : public Interaction::WorldObjectsSpawnerBase {
public:
    /// Below this the live object counts as destroyed.
    static constexpr float kDestroyedHealth = 0.0001f;

    ExpeditionWorldObjectSpawner() = default;
    ExpeditionWorldObjectSpawner(const ExpeditionWorldObjectSpawner& other) : WorldObjectsSpawnerBase(other) {}

    static const Engine::FieldList<ExpeditionWorldObjectSpawner>& Fields();

protected:
    Engine::Task<> OnRunObjectAsync(World::WorldObjectFlow& flow) override;
    bool CanSpawn(float time) override;
    std::shared_ptr<World::WorldObjectId> CalcNextObjectId() override;
    void OnSpawn() override;
    void OnDespawn() override;
    World::WorldObjectFlow* CreateObject(const std::shared_ptr<World::WorldObjectId>& id, Engine::Transform* spawnPoint,
                                         bool activateOnPop) override;
    void DestroyObject(World::WorldObjectFlow& flow) override;
    void OnInit() override;
    void OnClear() override;

private:
    void EndRunWait();

    ExpeditionWorldObjectSpawnerFlow* _flow = nullptr;
    World::ExpeditionWeaponTargetsPool* _pool = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _onRunObjectCts;
    /// A template without a Health was met: the spawner stops trying until its next Init.
    bool _refused = false;
    /// The ids of the objects alive, by flow, to push them back under the right key.
    std::vector<std::pair<World::WorldObjectFlow*, std::shared_ptr<World::WorldObjectId>>> _liveIds;
};

} // namespace Tarnvale::Gameplay::Expeditions
