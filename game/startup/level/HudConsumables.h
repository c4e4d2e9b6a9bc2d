#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/di/Inject.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/hud/IHudConsumables.h"

namespace Tarnvale::Startup {

/// The HUD's view of the level's ledger and catalogue. Rows are taken from the catalogue in its
/// order; amounts are the ledger's own properties, and for hard currency (kept enciphered in the
/// shared storage) a property that mirrors the saved value. Level object scope; main thread only.
/// Amounts are asked for only after the ledger's Init; `Dispose` ends the mirrors' subscriptions.
class HudConsumables final : public Gameplay::Hud::IHudConsumables, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Consumables::ConsumablesService, Consumables::ConsumablesData>;
    HudConsumables(std::shared_ptr<Consumables::ConsumablesService> consumables,
                   std::shared_ptr<Consumables::ConsumablesData> data);
    ~HudConsumables() override;

    const std::vector<Gameplay::Hud::HudConsumableInfo>& Consumables() const override { return _rows; }
    /// Throws KeyNotFoundException naming the id when the catalogue has no such row.
    const Gameplay::Hud::HudConsumableInfo& Get(const Core::Guid& id) const override;
    /// Throws KeyNotFoundException for an id the catalogue lacks, and what the ledger throws before
    /// its Init.
    const Engine::IReadOnlyReactiveProperty<int>& AmountProperty(const Core::Guid& id) const override;
    int NumberVisibleConsumables() const override { return _data->NumberVisibleConsumables(); }
    void Dispose() override;

private:
    const Consumables::ConsumableData& Row(const Core::Guid& id) const;

    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<Consumables::ConsumablesData> _data;
    std::vector<Gameplay::Hud::HudConsumableInfo> _rows;
    mutable std::unordered_map<Core::Guid, std::unique_ptr<Engine::ReactiveProperty<int>>> _hardAmounts;
    mutable Engine::CompositeDisposable _subscriptions;
};

} // namespace Tarnvale::Startup
