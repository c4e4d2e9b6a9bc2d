/*
 * Copies the catalogue's rows at construction and answers row lookups from that copy, while amount
 * lookups go back to the catalogue for the full id the ledger takes. Other amounts pass straight
 * through from the ledger; hard currency is served from properties owned here and updated by the
 * saved value's change events.
 */
#include "game/startup/level/HudConsumables.h"

#include "engine/core/Exceptions.h"
#include "game/persistence/ObservableValuePersistentComponent.h"

namespace Tarnvale::Startup {

using Gameplay::Hud::HudConsumableInfo;
using Gameplay::Hud::HudConsumableType;

HudConsumables::HudConsumables(std::shared_ptr<Consumables::ConsumablesService> consumables,
                               std::shared_ptr<Consumables::ConsumablesData> data)
    : _consumables(std::move(consumables)), _data(std::move(data)) {
    if (!_consumables)
        throw Engine::ArgumentNullException("consumables");
    if (!_data)
        throw Engine::ArgumentNullException("data");
    // Order is kept and gaps close: ids A, none, B give two rows, A then B.
    for (const Consumables::ConsumableData& row : _data->GetData()) {
        // The catalogue refuses rows without an id when it is read; a row made in code may lack one.
        if (!row.Id())
            continue;
        _rows.push_back(HudConsumableInfo{row.Id()->GetGuid(), static_cast<HudConsumableType>(row.ConsumableType()),
                                          row.Name(), row.Sprite()});
    }
}

// Subscriptions must end before the mirrors are freed, because their callbacks write into them
// through raw pointers.
HudConsumables::~HudConsumables() { _subscriptions.Dispose(); }

void HudConsumables::Dispose() { _subscriptions.Dispose(); }

const HudConsumableInfo& HudConsumables::Get(const Core::Guid& id) const {
    for (const HudConsumableInfo& row : _rows)
        if (row.Id == id)
            return row;
    throw Engine::KeyNotFoundException("The consumables catalogue has no consumable with id " + id.ToString() + ".");
}

const Consumables::ConsumableData& HudConsumables::Row(const Core::Guid& id) const {
    for (const Consumables::ConsumableData& row : _data->GetData())
        if (row.Id() && row.Id()->GetGuid() == id)
            return row;
    throw Engine::KeyNotFoundException("The consumables catalogue has no consumable with id " + id.ToString() + ".");
}

const Engine::IReadOnlyReactiveProperty<int>& HudConsumables::AmountProperty(const Core::Guid& id) const {
    const Consumables::ConsumableData& row = Row(id);
    if (row.ConsumableType() != Consumables::ConsumableType::Hard)
        return _consumables->GetAmountProp(*row.Id());
    // A repeated request gets the first mirror back, so an id is subscribed to once.
    if (auto it = _hardAmounts.find(id); it != _hardAmounts.end())
        return *it->second;
    std::shared_ptr<Persistence::ObservableValuePersistentComponent> saved = _consumables->GetObservableAmount(*row.Id());
    int amount = 0;
    _consumables->TryGetAmount(*row.Id(), amount);
    auto mirror = std::make_unique<Engine::ReactiveProperty<int>>(amount);
    // The map takes the unique_ptr, not the property, so this address survives the move and later
    // rehashes. A saved 5 starts the mirror at 5; a change to 7 then sets it to 7.
    Engine::ReactiveProperty<int>* target = mirror.get();
    _subscriptions.Add(saved->OnValueChangeAsObservable().Subscribe([target](const int& value) { target->SetValue(value); }));
    return *_hardAmounts.emplace(id, std::move(mirror)).first->second;
}

} // namespace Tarnvale::Startup
