/*
 * Checks how the weapon's level picks its config record and its skin. A raise on the UpgradeFlow
 * must reach the WeaponFlow at once, with no loop step, while a fixed level overrides the upgrade
 * until the weapon is removed from the registry and added again.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

class WeaponLevelsTest : public WeaponsFixture {
protected:
    // Gives the index of the one active skin, -1 when none is active.
    static int ShownSkin(const Weapon& axe) {
        int shown = -1;
        for (size_t i = 0; i < axe.skins.size(); ++i)
            if (axe.skins[i]->ActiveSelf()) {
                if (shown >= 0)
                    return -2; // two skins at once
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

TEST_F(WeaponLevelsTest, AFreshWeaponFightsWithRecordZeroAndOneRaiseSwitchesRecordAndSkinAtOnce) {
    auto axe = MakeAxe();
    EXPECT_EQ(axe.flow->UpgradeLevel().Value(), 0);
    EXPECT_FLOAT_EQ(axe.flow->UpgradeConfigProp().Value()->Damage, 10);
    EXPECT_EQ(ShownSkin(axe), 0);
    EXPECT_EQ(axe.upgrade->GetLevel(), 1) << "the shown level is stored + 1";

    axe.upgrade->Upgrade();

    EXPECT_EQ(axe.flow->UpgradeLevel().Value(), 1);
    EXPECT_FLOAT_EQ(axe.flow->UpgradeConfigProp().Value()->Damage, 16);
    EXPECT_EQ(ShownSkin(axe), 1);
}

TEST_F(WeaponLevelsTest, AFixedLevelPastTheRecordsTakesTheLastRecordAndSkinLogsAndIgnoresRaisesUntilCleared) {
    auto axe = MakeAxe();
    // Has to exist before the level is fixed, or the error would be logged unheard.
    Tarnvale::Testing::LogCapture log;

    // Level 5 needs 5 + 1 = 6 skins and there are 3, so record and skin stop at index 2 while the
    // level still reads 5.
    axe.flow->SetFixedUpgradeLevel(5);
    // The upgrade itself still rises to 1, which is why the weapon shows 1 and not 0 once the
    // fixed level is cleared.
    axe.upgrade->Upgrade();

    EXPECT_EQ(axe.flow->UpgradeLevel().Value(), 5);
    EXPECT_FLOAT_EQ(axe.flow->UpgradeConfigProp().Value()->Damage, 24);
    EXPECT_EQ(ShownSkin(axe), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Safe Error check skin amount on weapon: Axe required: 6 current: 3"));

    world->RemoveObject(*axe.flow);
    world->AddObject(*axe.flow);
    EXPECT_EQ(axe.flow->UpgradeLevel().Value(), 1) << "a cleared weapon follows its upgrade again";
}

TEST_F(WeaponLevelsTest, AWeaponWithoutItsUpgradeObjectFailsItsInitByName) {
    auto* lone = MakeFlow<WeaponFlow>("LoneAxe", "Axe");
    lone->SetConfigIdProvider(ConfigOf(*lone));
    EXPECT_THROW(lone->Init(*container), Engine::InvalidOperationException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
