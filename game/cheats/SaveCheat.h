#pragma once

#include <memory>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Persistence {
class LevelPersistenceService;
class PersistenceService;
class SharedPersistenceService;
} // namespace Tarnvale::Persistence

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Save buttons, run-wide: automatic or manual saving of both storages, a save of both, and
/// both written in the old single-file format.
class SaveCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Persistence::SharedPersistenceService, Persistence::LevelPersistenceService>;
    SaveCheat(std::shared_ptr<Persistence::SharedPersistenceService> shared,
              std::shared_ptr<Persistence::LevelPersistenceService> level);

    void Initialize() override;
    void Dispose() override;

    void SetAuto();
    void SetManual();
    /// Saves each storage, leaving it in the mode chosen last.
    void Save();
    void CopySaveFile();
    /// Does nothing.
    void CopySaveFileClipboard() {}

private:
    std::shared_ptr<Persistence::SharedPersistenceService> _shared;
    std::shared_ptr<Persistence::LevelPersistenceService> _level;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
    bool _isManual = false;
};

} // namespace Tarnvale::Project::Cheats
