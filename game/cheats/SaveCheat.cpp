#include "game/cheats/SaveCheat.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/SharedPersistenceService.h"

namespace Tarnvale::Project::Cheats {

SaveCheat::SaveCheat(std::shared_ptr<Persistence::SharedPersistenceService> shared,
                     std::shared_ptr<Persistence::LevelPersistenceService> level)
    : _shared(std::move(shared)), _level(std::move(level)) {}

void SaveCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->AutoRequested, [this] { SetAuto(); });
    _subscriptions.Add(_options->ManualRequested, [this] { SetManual(); });
    _subscriptions.Add(_options->SaveRequested, [this] { Save(); });
    _subscriptions.Add(_options->CopySaveFileRequested, [this] { CopySaveFile(); });
    _subscriptions.Add(_options->CopySaveFileClipboardRequested, [this] { CopySaveFileClipboard(); });
}

void SaveCheat::Dispose() { _subscriptions.RemoveAll(); }

void SaveCheat::SetAuto() {
    _shared->SetPause(false);
    _level->SetPause(false);
    _isManual = false;
}

void SaveCheat::SetManual() {
    _shared->SetPause(true);
    _level->SetPause(true);
    _isManual = true;
}

void SaveCheat::Save() {
    for (Persistence::PersistenceService* storage :
         {static_cast<Persistence::PersistenceService*>(_shared.get()), static_cast<Persistence::PersistenceService*>(_level.get())}) {
        storage->SetPause(false);
        storage->Save();
        storage->SetPause(_isManual);
    }
}

void SaveCheat::CopySaveFile() {
    // A debug button must not end the run: a storage that cannot write its copy is logged.
    for (Persistence::PersistenceService* storage :
         {static_cast<Persistence::PersistenceService*>(_shared.get()), static_cast<Persistence::PersistenceService*>(_level.get())}) {
        try {
            storage->SaveOldFileJson();
        } catch (const std::exception& e) {
            Engine::Log::Warning("[Cheats] CopySaveFile: {}", e.what());
        }
    }
}

} // namespace Tarnvale::Project::Cheats
