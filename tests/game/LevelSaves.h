#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/PersistenceType.h"
#include "game/persistence/SharedPersistenceService.h"
#include "tests/game/GameSaves.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/SettleWrites.h"

namespace Tarnvale::Testing {

/// What a level's services stand on, for fixtures over real files: both storages in a test
/// folder, the shared and level services (level 0) and a ledger of the fixture's catalogue,
/// opened and closed as the game does (a restart closes them all and opens them anew).
struct LevelSaves {
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> levelStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::shared_ptr<Consumables::ConsumablesService> consumables;

    void OpenSaves(const std::filesystem::path& dir, std::shared_ptr<const Consumables::ConsumablesData> catalogue) {
        sharedStorage = OpenSharedStorage(dir);
        levelStorage = OpenLevelStorage(dir);
        shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
        level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
        level->SetLevelIndex(0);
        shared->Init();
        level->Init();
        consumables = std::make_shared<Consumables::ConsumablesService>(
            shared, level, std::move(catalogue), std::make_shared<Core::Cipher>("00112233445566778899aabbccddeeff"));
        consumables->Init();
    }

    /// Lets the writes running on either storage finish.
    void SettleSaves(LoopStepper& loop) {
        SettleWrites(loop, [this] {
            return (sharedStorage && sharedStorage->IsSaving()) || (levelStorage && levelStorage->IsSaving());
        });
    }

    /// A forced level save, as the app's pause and quit do (plain stores reach the file too), written.
    void ForceLevelSave(LoopStepper& loop) {
        SettleSaves(loop);
        auto save = level->SaveAsync();
        StepWhile(loop, [&save] { return !save.IsCompleted(); });
        SettleSaves(loop);
    }

    /// Drops the services, then the storages.
    void DropSaves() {
        consumables.reset();
        shared.reset();
        level.reset();
        sharedStorage.reset();
        levelStorage.reset();
    }

    /// Drops the services and the storages, then lets the loop unwind their queue loops. With
    /// `whileClosed`, it runs after that frame, before the level storage goes (to edit its files).
    void CloseSaves(LoopStepper& loop, const std::function<void()>& whileClosed = {}) {
        if (!whileClosed) {
            DropSaves();
            loop.Step(1);
            return;
        }
        auto levelFiles = levelStorage;
        DropSaves();
        levelStorage = std::move(levelFiles);
        loop.Step(1);
        whileClosed();
        levelStorage.reset();
    }

    /// The level storage's file of `type` as written now, or "<missing>".
    std::string SaveFile(Persistence::PersistenceType type) const {
        std::ifstream in(levelStorage->MainFilePath(type), std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace Tarnvale::Testing
