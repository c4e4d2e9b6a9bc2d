#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/progression/offers/IOneTimeResourceOverride.h"

namespace Tarnvale::World {
class WorldObjectFlow;
}

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

class PickupOneTimeResourceView;

/// One offered consumable: its saved record (owned by the component's list, found by Id), its
/// spot once placed, and the token of its pickup cycle.
class ConsumableStatus {
public:
    ConsumableStatus(std::shared_ptr<Persistence::ResourcePersistentComponent> component, Persistence::ResourceRVPersistent record,
                     Consumables::ConsumablePersistenceId consumableId, int maxAmountToCollect);

    /// The saved record in the component's list; null once removed.
    Persistence::ResourceRVPersistent* ResourcePersistent() const;
    const std::string& RecordId() const { return _recordId; }
    const Consumables::ConsumablePersistenceId& ConsumableId() const { return _consumableId; }
    int MaxAmountToCollect() const { return _maxAmountToCollect; }
    bool Stopped() const { return _stopped; }
    void SetStopped() { _stopped = true; }
    PickupOneTimeResourceView* View() const { return _view; }
    void SetView(PickupOneTimeResourceView* view) { _view = view; }
    bool Live() const { return _view && !_stopped; }
    /// The placement order: a counter, so nothing reads a clock. 0 until placed.
    std::uint64_t SpawnTime() const { return _spawnTime; }
    void SetSpawnTime();
    Engine::CancellationTokenSource& TokenSource() { return *_tokenSource; }
    /// Removes every saved record with this consumable's record id.
    void RemoveSave();

private:
    std::shared_ptr<Persistence::ResourcePersistentComponent> _component;
    std::string _recordId;
    Consumables::ConsumablePersistenceId _consumableId;
    int _maxAmountToCollect = 0;
    bool _stopped = false;
    PickupOneTimeResourceView* _view = nullptr;
    std::uint64_t _spawnTime = 0;
    std::unique_ptr<Engine::CancellationTokenSource> _tokenSource = std::make_unique<Engine::CancellationTokenSource>();
};

/// One offer, made for one step (keyed by its UniqueId) or restored from a record.
class StatusView : public IOneTimeResourceOverride {
public:
    StatusView(World::WorldObjectFlow* playerFlow, std::pair<bool, glm::vec3> stepPosition)
        : _playerFlow(playerFlow), _stepPosition(stepPosition) {}

    std::string Id;
    std::vector<std::shared_ptr<ConsumableStatus>> Consumables;
    bool SetValueFromFieldValue = false;
    int FieldAmountValue = 0;

    bool SetValueFromField() const override { return SetValueFromFieldValue; }
    int FieldAmount() const override { return FieldAmountValue; }
    /// True when every consumable is stopped (an empty offer too).
    bool Stopped() const;
    /// The step's point, else the player's position now (the origin without a player).
    glm::vec3 GetPosition() const;
    /// Forgets the step and cancels every consumable's cycle.
    void Reset();

private:
    World::WorldObjectFlow* _playerFlow;
    std::pair<bool, glm::vec3> _stepPosition;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
