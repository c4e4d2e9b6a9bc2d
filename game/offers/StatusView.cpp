/*
 * Ties an offer's consumables to their saved records and handles them as a group. Each status
 * finds its record by id in a shared component, while the view combines the stopped states, picks
 * a position and cancels the statuses on reset.
 */
#include "game/offers/StatusView.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

namespace {
// A sequence shared by all statuses, not a clock: the first stamp is 1, the next 2, so a larger
// value means a later stamp.
std::uint64_t g_spawnCounter = 0;
}

ConsumableStatus::ConsumableStatus(std::shared_ptr<Persistence::ResourcePersistentComponent> component,
                                   Persistence::ResourceRVPersistent record, Consumables::ConsumablePersistenceId consumableId,
                                   int maxAmountToCollect)
    : _component(std::move(component)), _recordId(record.Id), _consumableId(std::move(consumableId)),
      _maxAmountToCollect(maxAmountToCollect) {}

// Searches on each call. Don't hold the result across RemoveSave, which shifts the list's
// elements.
Persistence::ResourceRVPersistent* ConsumableStatus::ResourcePersistent() const {
    if (!_component || !_component->ResourceRVs)
        return nullptr;
    for (auto& record : *_component->ResourceRVs)
        if (record.Id == _recordId)
            return &record;
    return nullptr;
}

void ConsumableStatus::SetSpawnTime() {
    _spawnTime = ++g_spawnCounter;
}

void ConsumableStatus::RemoveSave() {
    if (!_component || !_component->ResourceRVs)
        return;
    auto& list = *_component->ResourceRVs;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& r) { return r.Id == _recordId; }), list.end());
}

bool StatusView::Stopped() const {
    // An empty list counts as stopped, so this is true right after Reset.
    return std::all_of(Consumables.begin(), Consumables.end(), [](const auto& c) { return c->Stopped(); });
}

glm::vec3 StatusView::GetPosition() const {
    if (_stepPosition.first)
        return _stepPosition.second;
    return _playerFlow ? _playerFlow->GetTransform()->Position() : glm::vec3(0.0f);
}

void StatusView::Reset() {
    Id.clear();
    // Cancelling comes before the clear, which drops the view's access to these token sources.
    for (auto& consumable : Consumables)
        if (!consumable->TokenSource().IsCancellationRequested())
            consumable->TokenSource().Cancel();
    Consumables.clear();
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
