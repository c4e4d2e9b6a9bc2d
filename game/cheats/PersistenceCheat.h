#pragma once

#include <memory>
#include <optional>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"
#include "game/persistence/PersistenceId.h"

namespace Tarnvale::Persistence {
class LevelPersistenceService;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Persistence buttons of a level: filler entries in the level storage (large save files)
/// and an amount of every consumable.
class PersistenceCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Persistence::LevelPersistenceService, Persistence::SharedPersistenceService,
                                  Consumables::ConsumablesData, Consumables::ConsumablesService>;
    PersistenceCheat(std::shared_ptr<Persistence::LevelPersistenceService> level,
                     std::shared_ptr<Persistence::SharedPersistenceService> shared,
                     std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
                     std::shared_ptr<Consumables::ConsumablesService> consumables);

    void Initialize() override;
    void Dispose() override;

    /// Adds FillingAmount new "levelTest_<k>" entries under the first free keys and logs the count.
    void FillingPersistenceLevel();
    /// Gives FillingAmount of the first FillingAmount + 1 consumables of the catalogue.
    void AddAllConsumables();

private:
    std::shared_ptr<Persistence::LevelPersistenceService> _level;
    std::shared_ptr<Persistence::SharedPersistenceService> _shared;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
    std::optional<Persistence::PersistenceId> _levelCustomId;
};

} // namespace Tarnvale::Project::Cheats
