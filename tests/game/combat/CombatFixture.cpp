/*
 * Builds the level that the combat tests run in and takes it down again. The constructor makes the
 * vibration service once, then Open() opens the storages in the temporary folder and binds the
 * current services in a new container. Restart() saves, closes and calls Open() again, so the
 * container and the storages are replaced while the scene, the configs and the recorders live on.
 * Teardown keeps a strict order: saves settle, world objects die, the container goes, and the
 * storages close last.
 */
#include "tests/game/combat/CombatFixture.h"

#include "engine/scene/SceneLoopSystem.h"

#include <fstream>
#include <sstream>

#include "engine/platform/PlayerPrefs.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/services/Cipher.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistentComponentRegistry.h"
#include "tests/game/GameSaves.h"
#include "tests/support/SettleWrites.h"

namespace Tarnvale::Gameplay::Combat::Testing {

namespace {
using Persistence::PersistenceType;

std::shared_ptr<const Consumables::ConsumablesData> Catalogue() {
    // The digit completes the last group of the GUID, so `n` must be a single one: id(3) ends in
    // 13. The ids stay the same in the new catalogue that each Open() builds, and amounts are
    // looked up by them.
    auto id = [](int n) {
        return Consumables::ConsumablePersistenceId::CreateWithGuid(
            *Core::Guid::TryParse("5c0e2d1a-7b3f-4e6a-8d9c-00000000001" + std::to_string(n)));
    };
    using Consumables::ConsumableData;
    using Consumables::ConsumableType;
    return std::make_shared<Consumables::ConsumablesData>(std::vector<ConsumableData>{
        ConsumableData("Wood", id(1), 0, ConsumableType::Regular),
        ConsumableData("Stone", id(2), 0, ConsumableType::Regular),
        ConsumableData("Metal", id(3), 0, ConsumableType::Regular),
        ConsumableData("Coins", id(4), 0, ConsumableType::Soft),
    });
}
} // namespace

CombatFixture::CombatFixture() {
    Core::VibrationServiceParams params;
    params.Cooldown = 0;
    auto prefs = std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(dir / "prefs.json"));
    // The loop is a member of the fixture, so the service gets an aliasing pointer that owns
    // nothing and never deletes it.
    vibration = std::make_shared<Core::VibrationService>(
        prefs, haptics, std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), params);
    vibration->Init();
    Open();
}

CombatFixture::~CombatFixture() {
    SettleSaves(loop);
    {
        // World objects hold the level's services: destroy them in a frame first, so the storages
        // end while the loop can still unwind their queue loops.
        Engine::SceneLoopSystem frames(loop.Loop(), manager);
        Engine::GameObject::Destroy(root);
        loop.Step(1);
    }
    container.reset();
    CloseSaves(loop);
}

void CombatFixture::Open() {
    OpenSaves(dir.Path(), Catalogue());
    container = std::make_unique<Engine::DiContainer>();
    container->Bind<Persistence::LevelPersistenceService>().FromInstance(level);
    container->Bind<Consumables::ConsumablesService>().FromInstance(consumables);
    container->Bind<Core::IConfigsService>().FromInstance(std::static_pointer_cast<Core::IConfigsService>(configs));
    container->Bind<Services::Analytics::IAnalyticsService>().FromInstance(
        std::static_pointer_cast<Services::Analytics::IAnalyticsService>(analytics));
    container->Bind<Core::VibrationService>().FromInstance(vibration);
}

void CombatFixture::Restart(const std::function<void()>& whileClosed) {
    ForceLevelSave(loop);
    container.reset();
    // Something to run keeps the level storage to the end, for the files it edits.
    CloseSaves(loop, whileClosed ? whileClosed : [] {});
    Open();
}

void CombatFixture::WriteSaveFile(PersistenceType type, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // later Open() reads it.
    std::ofstream(levelStorage->MainFilePath(type), std::ios::binary | std::ios::trunc) << text;
}

void CombatFixture::Give(const std::string& name, int amount) {
    consumables->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
}

int CombatFixture::Amount(const std::string& name) {
    // `name` has to be in the catalogue, since its entry is dereferenced directly.
    int amount = 0;
    consumables->TryGetAmount(*consumables->Data().GetData(name)->Id(), amount);
    return amount;
}

} // namespace Tarnvale::Gameplay::Combat::Testing
