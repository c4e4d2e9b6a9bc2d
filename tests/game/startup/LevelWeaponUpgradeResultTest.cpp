// The weapon upgrade result on the shipped Level_1: the HUD's kept presenter over the level's
// player, the Axe's configs and the breakable kinds of the level.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/player/PlayerFlow.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/status/WeaponUpgradeStatusPanel.h"
#include "game/presentation/upgrades/WeaponUpgradeScreenResult.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;
using Gameplay::Upgrades::WeaponUpgradeScreenResult;

// Each test boots the shipped game over its own data folder and then drives the level's presenter
// and input service, so the checks cover the real wiring and not stand-alone screens.
class LevelWeaponUpgradeResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        // Startup can complete before the player has spawned, and the tests dereference Player()
        // directly, so setup fails here if the player never appears within the bound.
        ASSERT_TRUE(_run.RunUntil([&] { return Player() != nullptr; }, 600));
        _run.Step(10);
        _hud = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
        _input = _run.LevelContainer()->Resolve<Gameplay::Player::PlayerInputService>();
    }

    // Returns null while the level container, the world service or the player is absent, which
    // lets SetUp poll it during loading.
    Gameplay::Player::PlayerFlow* Player() {
        Engine::DiContainer* level = _run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }
    // Asks the presenter for the result screen and steps twice so it can start. The answer is null
    // when the presenter is missing, is not running, or holds a screen of another type, so callers
    // assert on it.
    WeaponUpgradeScreenResult* Open() {
        _hud->OpenKind(HudScreenKind::WeaponUpgradeResult, Gameplay::Ui::ScreenOpenType::Auto);
        _run.Step(2);
        auto presenter = _hud->Presenter(HudScreenKind::WeaponUpgradeResult);
        return presenter && presenter->IsRunning() ? dynamic_cast<WeaponUpgradeScreenResult*>(presenter->Screen()) : nullptr;
    }
    // Waits for the presenter to stop, because a later Open() or input check needs the screen
    // fully gone. A failed ASSERT in here returns from this helper alone, and the calling test
    // carries on.
    void Close(WeaponUpgradeScreenResult& screen) {
        screen.CloseInteract();
        ASSERT_TRUE(_run.RunUntil([&] { return !_hud->Presenter(HudScreenKind::WeaponUpgradeResult)->IsRunning(); }, 120));
    }

    // Declared before the harness that is built from its path. Members are destroyed in reverse
    // order, so the services and the harness go first and the folder last.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
};

TEST_F(LevelWeaponUpgradeResultTest, ShowsTheRaisedAxeWithItsDamagesAndTheRocksItNowBreaks) {
    ASSERT_NE(_hud->Presenter(HudScreenKind::WeaponUpgradeResult), nullptr) << "the level hands the HUD its presenter";
    // With no weapon carried the screen still opens and runs, but it leaves the input free. It is
    // closed again so that the second Open() starts from a stopped presenter.
    WeaponUpgradeScreenResult* empty = Open();
    ASSERT_NE(empty, nullptr) << "the shipped template comes from the screens pool";
    EXPECT_FALSE(empty->IsInputBlocked()) << "no Axe yet: nothing to show, input free";
    EXPECT_FALSE(_input->IsBlocked());
    Close(*empty);

    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    Player()->TryGet(carrier);
    ASSERT_NE(carrier, nullptr);
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    auto world = _run.LevelContainer()->Resolve<World::WorldObjectsService>();
    // A weapon's upgrade is a world object of its own, found by the weapon's id. The Axe is the
    // one weapon carried, so front() is its id.
    auto* upgrade = world->GetObject<Gameplay::Combat::UpgradeFlow>(*carrier->Weapons().front());
    ASSERT_NE(upgrade, nullptr);
    upgrade->Upgrade(false);

    WeaponUpgradeScreenResult* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(_input->IsBlocked()) << "the player cannot walk behind the screen";
    EXPECT_EQ(screen->LevelLabel()->GetText(), "Lv 2");
    // The raise goes from the first level to the second, so the old damage is that of level 1 (10)
    // and the new one that of level 2 (16).
    EXPECT_EQ(screen->OldDamageText()->GetText(), "10");
    EXPECT_EQ(screen->NewDamageText()->GetText(), "16");
    EXPECT_EQ(screen->WeaponIcon()->SpriteName(), "Icon_Axe");
    EXPECT_FALSE(screen->Items().empty()) << "the rocks need the Axe at level 2";
    Close(*screen);
    EXPECT_FALSE(_input->IsBlocked()) << "closing gives the input back";
}

TEST_F(LevelWeaponUpgradeResultTest, TheCarriedAxeShowsOnTheChipAndItsRaiseOpensTheResultByItself) {
    auto screen = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreen>();
    Gameplay::Ui::WeaponUpgradeStatusPanel* chip = screen->WeaponUpgradeStatusPanel();
    ASSERT_NE(chip, nullptr);
    // Reads the label afresh on each call, because the same chip is checked before and after the
    // raise.
    auto chipText = [&] { return chip->GetTransform()->Find("Level")->GetGameObject()->GetComponent<Engine::Text>()->GetText(); };
    EXPECT_FALSE(chip->GetGameObject()->ActiveSelf()) << "no weapon yet, no chip";

    Gameplay::Combat::WeaponAgent* carrier = nullptr;
    Player()->TryGet(carrier);
    ASSERT_NE(carrier, nullptr);
    ASSERT_TRUE(carrier->TryAddWeapon("Axe"));
    _run.Step(3);
    ASSERT_TRUE(chip->GetGameObject()->ActiveSelf());
    EXPECT_EQ(chipText(), "Lv 1");
    EXPECT_FALSE(_hud->Presenter(HudScreenKind::WeaponUpgradeResult)->IsRunning()) << "taking the Axe is no raise";

    auto world = _run.LevelContainer()->Resolve<World::WorldObjectsService>();
    world->GetObject<Gameplay::Combat::UpgradeFlow>(*carrier->Weapons().front())->Upgrade(false);
    // Nothing calls Open() here: these steps are what let the chip refresh and the result screen
    // start from the raise itself.
    _run.Step(3);
    EXPECT_EQ(chipText(), "Lv 2");
    ASSERT_TRUE(_hud->Presenter(HudScreenKind::WeaponUpgradeResult)->IsRunning()) << "the raise opens its result";
    auto* result = dynamic_cast<WeaponUpgradeScreenResult*>(_hud->Presenter(HudScreenKind::WeaponUpgradeResult)->Screen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->LevelLabel()->GetText(), "Lv 2");
    Close(*result);
}

} // namespace
} // namespace Tarnvale::Testing
