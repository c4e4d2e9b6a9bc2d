#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/consumables/ConsumablesService.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Consumables::Testing {

/// The cipher key of the tests (32 hex digits, as the game's own key).
inline constexpr const char* kTestKey = "00112233445566778899aabbccddeeff";

/// A ledger over real shared and level storages in a temporary folder, on a frame loop of its
/// own, with a small catalogue: Wood (regular, starts at 3), Coins (soft, 20), Crystals (hard, 5),
/// Card (card, 0), Kills (hidden, 0).
class LedgerFixture : public ::testing::Test {
protected:
    LedgerFixture();
    ~LedgerFixture() override;

    /// Reads both storages (level storage at `levelIndex`) and makes a new, uninitialised ledger.
    void OpenStorages(int levelIndex = 0);
    /// A new ledger on the current storages, initialised.
    ConsumablesService& NewLedger();
    /// Saves both storages synchronously and drops them, as a quit does.
    void CloseStorages();
    /// The level road: save and clear the level storage, read the one of `levelIndex`, new ledger.
    void SwitchLevel(int levelIndex);
    /// Waits for running writes of both storages to finish.
    void Settle();

    std::string SharedConsumableFile() const;
    std::string LevelConsumableFile() const;
    static std::string ReadText(const std::filesystem::path& path);

    const ConsumablePersistenceId& IdOf(const std::string& name) const { return *catalogue->GetData(name)->Id(); }

    Tarnvale::Testing::TempDir dir;
    Tarnvale::Testing::LoopStepper loop;
    std::shared_ptr<const ConsumablesData> catalogue;
    std::shared_ptr<const Core::Cipher> cipher;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> sharedStorage;
    std::shared_ptr<Persistence::LocalPersistenceStorageService> levelStorage;
    std::shared_ptr<Persistence::SharedPersistenceService> shared;
    std::shared_ptr<Persistence::LevelPersistenceService> level;
    std::unique_ptr<ConsumablesService> ledger;
};

/// Records every change of the ledger's stream while it lives.
class ChangeRecorder {
public:
    explicit ChangeRecorder(ConsumablesService& ledger);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    std::vector<ConsumablesChangeAmount> changes;

private:
    Engine::DisposablePtr _subscription;
};

} // namespace Tarnvale::Consumables::Testing
