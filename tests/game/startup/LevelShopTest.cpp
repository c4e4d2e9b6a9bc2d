/*
 * Boots Level_1 twice, once with its shop data as it stands and once with a price altered in
 * memory before the start. The same assertions serve both runs: each compares an observed fact
 * with the case's flag, so the good case proves that the error, the missing service and the hidden
 * button do not appear without cause. The order matters, since the data must be altered and the
 * log capture opened before the run starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/ids/Guid.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/shop/ShopData.h"
#include "game/shop/service/ShopService.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

constexpr const char* kShopDataGuid = "e5a7c9db4c6f4b8dae5a7c9db4c6f4b6";

struct ShopCase {
    const char* name;
    // Selects the alteration and is also the expected answer to "was the shop refused?".
    bool priceOutsideTheCatalogue;
};

class LevelShop : public ::testing::TestWithParam<ShopCase> {
protected:
    // The harness is built in the test body instead of here, which leaves room to edit its content
    // before starting it.
    TempDir _data;
};

/// Level_1 booted with its shipped shop, or with a soft price naming a consumable the level's
/// catalogue lacks: that shop is refused at load, naming its file and field, and the level runs
/// on without one, its HUD's shop button hidden even once the Axe reaches the shop's level.
TEST_P(LevelShop, ABadShopIsRefusedAtLoadAndTheLevelRunsWithoutIt) {
    StartupHarness run(_data.Path());
    if (GetParam().priceOutsideTheCatalogue) {
        auto data = run.Content().FindAsset<Shop::ShopData>(kShopDataGuid);
        ASSERT_NE(data, nullptr);
        // Both levels of the nested list are checked before index 0 is used on them.
        ASSERT_FALSE(data->SoftCurrencyData.Data.empty());
        ASSERT_FALSE(data->SoftCurrencyData.Data[0].Data.empty());
        // Alters the first price of the first group, the entry that the expected message names as
        // _data[0]._data[0]._priceId. Choosing another entry means changing that path too.
        data->SoftCurrencyData.Data[0].Data[0].PriceId =
            Consumables::ConsumablePersistenceId::CreateWithGuid(Core::Guid::FromName("Acorns"));
    }
    // Opened before the start because the shop is checked while the level loads; a later capture
    // would miss the message.
    LogCapture log;
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.Startup().IsCompleted()) << "the level starts either way";
    Engine::DiContainer* level = run.LevelContainer();
    ASSERT_NE(level, nullptr);
    const bool refused = log.Contains(Engine::LogLevel::Error,
                                      "ShopData.asset.json: _softCurrencyData._data[0]._data[0]._priceId: expected a consumable "
                                      "of the level's catalogue; the level runs without a shop");
    // An equality, not a plain expectation, so the shipped case fails if the error is logged for
    // good data.
    EXPECT_EQ(refused, GetParam().priceOutsideTheCatalogue);
    EXPECT_EQ(level->TryResolve<Shop::ShopService>() == nullptr, GetParam().priceOutsideTheCatalogue);

    auto* player = level->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Gameplay::Player::PlayerFlow>();
    ASSERT_NE(player, nullptr);
    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    // The carrier comes back through the argument, and the weapon is added through it to bring the
    // player to the shop's level.
    ASSERT_TRUE(player->TryGet(carrier));
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    auto* screen = level->Resolve<Gameplay::Hud::GameplayScreen>().get();
    // The result is left unused on purpose: with the shop refused the button never turns active
    // and the wait runs to its limit of 120. The next line judges both cases.
    run.RunUntil([&] { return screen->ShopButton()->IsActive(); }, 120);
    EXPECT_EQ(screen->ShopButton()->IsActive(), !GetParam().priceOutsideTheCatalogue);
}

INSTANTIATE_TEST_SUITE_P(Shop, LevelShop,
                         ::testing::Values(ShopCase{"Shipped", false}, ShopCase{"PriceOutsideTheCatalogue", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Testing
