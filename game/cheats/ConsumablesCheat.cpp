/*
 * Turns the panel's two consumable buttons into amount changes on the consumables service, using
 * the level's data to find ids and a blank source for each change.
 */
#include "game/cheats/ConsumablesCheat.h"

#include "engine/core/Log.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/CheatSource.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumableType.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/ObservableValuePersistentComponent.h"

namespace Tarnvale::Project::Cheats {

ConsumablesCheat::ConsumablesCheat(std::shared_ptr<const Consumables::ConsumablesData> data,
                                   std::shared_ptr<Consumables::ConsumablesService> consumables)
    : _data(std::move(data)), _consumables(std::move(consumables)) {}

void ConsumablesCheat::Initialize() {
    // Keeps the container whose events it joins, so Add reads the values of the panel that raised
    // the press even if Current is replaced later.
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->ConsumablesAddRequested, [this] { Add(); });
    _subscriptions.Add(_options->ConsumablesResetAllRequested, [this] { Reset_All(); });
}

void ConsumablesCheat::Dispose() { _subscriptions.RemoveAll(); }

// Looks the typed name up first; an unknown one is logged and changes nothing.
void ConsumablesCheat::Add() {
    const Consumables::ConsumableData* data = _data->GetData(_options->ConsumableName());
    if (!data) {
        Engine::Log::Warning("[Cheats] The level has no consumable '{}'", _options->ConsumableName());
        return;
    }
    _consumables->ChangeAmount(*data->Id(), _options->ConsumableAmount(), NoTransactionSource());
}

void ConsumablesCheat::Reset_All() {
    for (const auto& data : _data->GetData()) {
        // Hard consumables are read through a different accessor from the rest.
        const int amount = data.ConsumableType() == Consumables::ConsumableType::Hard
                               ? _consumables->GetObservableAmount(*data.Id())->Value()
                               : _consumables->GetAmountProp(*data.Id()).Value();
        // Resets by subtracting what is held: 37 gives a change of -37, leaving 0.
        _consumables->ChangeAmount(*data.Id(), -amount, NoTransactionSource());
    }
}

} // namespace Tarnvale::Project::Cheats
