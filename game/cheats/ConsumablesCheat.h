#pragma once

#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Consumables buttons of a level: one consumable changed by a signed amount, or every
/// consumable of the catalogue set to 0. Changes carry no transaction source.
class ConsumablesCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Consumables::ConsumablesData, Consumables::ConsumablesService>;
    ConsumablesCheat(std::shared_ptr<const Consumables::ConsumablesData> data,
                     std::shared_ptr<Consumables::ConsumablesService> consumables);

    void Initialize() override;
    void Dispose() override;

    /// ConsumableName by ConsumableAmount (nothing clamps it); a name the catalogue lacks is logged.
    void Add();
    void Reset_All();

private:
    std::shared_ptr<const Consumables::ConsumablesData> _data;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
};

} // namespace Tarnvale::Project::Cheats
