/*
 * Runs the installer on a hand-filled container and proves, by reading the installed ledger's
 * saved amount through the fixture's own ledger, that both use the same cipher key.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/di/DiContainer.h"
#include "engine/platform/BuildSettings.h"
#include "game/consumables/ConsumablesInstaller.h"
#include "game/consumables/TransactionType.h"
#include "tests/game/consumables/LedgerFixture.h"

namespace Tarnvale::Consumables::Testing {
namespace {

TEST_F(LedgerFixture, TheInstallerBuildsALedgerWithTheBuildsCipher) {
    Engine::DiContainer container;
    container.Bind<Persistence::SharedPersistenceService>().FromInstance(shared);
    container.Bind<Persistence::LevelPersistenceService>().FromInstance(level);
    // The fixture holds the catalogue as const while the binding takes a non-const type, hence the
    // cast.
    container.Bind<ConsumablesData>().FromInstance(std::const_pointer_cast<ConsumablesData>(catalogue));
    // The same key as the fixture's cipher; with another one the reader could not decipher
    // Crystals.
    container.Bind<Engine::BuildSettings>().FromInstance(
        std::make_shared<Engine::BuildSettings>(std::map<std::string, std::string>{{"CipherKey", kTestKey}}));
    ConsumablesInstaller installer;
    installer.InstallBindings(container);

    auto service = container.Resolve<ConsumablesService>();
    ASSERT_TRUE(service);
    EXPECT_EQ(container.Resolve<ConsumablesService>(), service) << "one ledger per scope";
    // Init comes before the first change, so that Crystals has its initial 5 to add to.
    service->Init();
    service->ChangeAmount("Crystals", 1, TransactionSource("Test", TransactionType::Get));

    // The fixture's own ledger, with the test cipher, reads what the installed one wrote.
    auto& reader = NewLedger();
    int amount = 0;
    ASSERT_TRUE(reader.TryGetAmount(IdOf("Crystals"), amount));
    // The initial 5 plus the 1 given above.
    EXPECT_EQ(amount, 6);
    container.Dispose();
}

} // namespace
} // namespace Tarnvale::Consumables::Testing
