/*
 * Sets up and takes down a consumables ledger on real storages in a temporary folder. The
 * constructor opens storages, services and an uninitialised ledger; NewLedger swaps in an
 * initialised one on the same services. Closing and level switching first wait for running writes,
 * then save, then drop or reload state. Objects are released from the ledger down to the storages,
 * and the frame loop is stepped once more at the end.
 */
#include "tests/game/consumables/LedgerFixture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/persistence/PersistenceData.h"
#include "tests/support/SettleWrites.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "tests/game/GameSaves.h"

namespace Tarnvale::Consumables::Testing {

namespace {
using Persistence::PersistenceType;

// Fixed ids let a reopened storage match the catalogue again. Adding 10 keeps the number at two
// digits, so the last group has its 12 digits for n from 0 to 89.
std::shared_ptr<ConsumablePersistenceId> NewId(int n) {
    return ConsumablePersistenceId::CreateWithGuid(*Core::Guid::TryParse("7a1c0f3e-52b4-4d8e-9c61-0000000000" + std::to_string(10 + n)));
}

std::shared_ptr<const ConsumablesData> TestCatalogue() {
    return std::make_shared<ConsumablesData>(std::vector<ConsumableData>{
        ConsumableData("Wood", NewId(1), 3, ConsumableType::Regular),
        ConsumableData("Coins", NewId(2), 20, ConsumableType::Soft),
        ConsumableData("Crystals", NewId(3), 5, ConsumableType::Hard),
        ConsumableData("Card", NewId(4), 0, ConsumableType::Card),
        ConsumableData("Kills", NewId(5), 0, ConsumableType::Hidden),
    });
}
} // namespace

LedgerFixture::LedgerFixture()
    : catalogue(TestCatalogue()), cipher(std::make_shared<Core::Cipher>(kTestKey)) {
    OpenStorages();
}

LedgerFixture::~LedgerFixture() {
    ledger.reset();
    Settle();
    shared.reset();
    level.reset();
    sharedStorage.reset();
    levelStorage.reset();
    loop.Step(1); // the cancelled queue loops unwind
}

void LedgerFixture::OpenStorages(int levelIndex) {
    sharedStorage = Tarnvale::Testing::OpenSharedStorage(dir.Path());
    levelStorage = Tarnvale::Testing::OpenLevelStorage(dir.Path());
    shared = std::make_shared<Persistence::SharedPersistenceService>(sharedStorage);
    level = std::make_shared<Persistence::LevelPersistenceService>(levelStorage);
    // The index is set before Init, which reads the data of that level.
    level->SetLevelIndex(levelIndex);
    shared->Init();
    level->Init();
    ledger = std::make_unique<ConsumablesService>(shared, level, catalogue, cipher);
}

ConsumablesService& LedgerFixture::NewLedger() {
    // The previous ledger is destroyed here, so references to it or into it must not be used after
    // this call.
    ledger = std::make_unique<ConsumablesService>(shared, level, catalogue, cipher);
    ledger->Init();
    return *ledger;
}

// Afterwards the ledger, services and storages are null. Call OpenStorages before using the ledger
// or reading the storage files again.
void LedgerFixture::CloseStorages() {
    Settle();
    shared->Save();
    level->Save();
    Settle();
    ledger.reset();
    shared.reset();
    level.reset();
    sharedStorage.reset();
    levelStorage.reset();
    loop.Step(1);
}

void LedgerFixture::SwitchLevel(int levelIndex) {
    Settle();
    // Saving comes before Clear, which would otherwise drop unsaved amounts, and before the index
    // moves to the new level. The shared service is not reloaded.
    level->Save();
    Settle();
    level->Clear();
    level->SetLevelIndex(levelIndex);
    level->Init();
    NewLedger();
}

void LedgerFixture::Settle() {
    auto saving = [this] {
        // The null checks matter because the destructor also settles after CloseStorages has
        // released both storages.
        return (sharedStorage && sharedStorage->IsSaving()) || (levelStorage && levelStorage->IsSaving());
    };
    Tarnvale::Testing::SettleWrites(loop, saving);
}

std::string LedgerFixture::SharedConsumableFile() const {
    return ReadText(sharedStorage->MainFilePath(PersistenceType::Consumable));
}

std::string LedgerFixture::LevelConsumableFile() const {
    return ReadText(levelStorage->MainFilePath(PersistenceType::Consumable));
}

std::string LedgerFixture::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ChangeRecorder::ChangeRecorder(ConsumablesService& ledger)
    : _subscription(ledger.OnConsumablesChangeAmountAsObservable().Subscribe(
          [this](const ConsumablesChangeAmount& change) { changes.push_back(change); })) {}

ChangeRecorder::~ChangeRecorder() { _subscription->Dispose(); }

} // namespace Tarnvale::Consumables::Testing
