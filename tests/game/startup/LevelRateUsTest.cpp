/*
 * Tests the rating prompt inside a booted level: what a lower star, the top star and the later
 * button do to the saved state, the store call, the reward and the player's input. The fixture
 * resolves the level's own services, opens the prompt through the rating service and finds its
 * screen through the HUD presenter. Tests invoke a button, step the run and then check the result.
 * State() gives the saved component by reference, so tests both plant values in it and read what
 * the prompt wrote.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/FakeUtcClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/persistence/catalogue/ServicePersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/RateUsScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenActionInfo.h"
#include "game/services/ratings/IRateUsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;
using Gameplay::Ui::Ads::RateUsScreen;

/// Level_1 booted headless with the prompt opened through the HUD, as the debug panel opens it.
class LevelRateUsTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so no test runs with the pointers
    // below unresolved.
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        // The chain's start focus holds the player's input for its second; the prompt's own block is under test.
        ASSERT_TRUE(_run.StopGuidance());
        _run.Step(5);
        auto* level = _run.LevelContainer();
        _service = level->Resolve<Services::Ratings::IRateUsService>();
        _hud = level->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
        _ledger = level->Resolve<Consumables::ConsumablesService>();
        _catalogue = level->Resolve<Consumables::ConsumablesData>();
        _input = level->Resolve<Gameplay::Player::PlayerInputService>();
    }
    void TearDown() override {
        // The callback writes to _actionNames through this, so its handle is released before the
        // last steps.
        _actions.reset();
        _run.Step(3);
    }

    // TestShow only asks for the prompt; the step after it lets the HUD presenter run it, and the
    // cast gets the concrete screen. The subscription comes after that step, so actions published
    // while opening are not in _actionNames.
    RateUsScreen& Open() {
        _service->TestShow();
        _run.Step(1);
        const auto& presenter = _hud->Presenter(HudScreenKind::RateUs);
        EXPECT_TRUE(presenter && presenter->IsRunning());
        auto* screen = dynamic_cast<RateUsScreen*>(presenter->Screen());
        EXPECT_NE(screen, nullptr);
        _actions = screen->OnScreenActionAsObservable().Subscribe(
            [this](const Gameplay::Ui::ScreenActionInfo& info) { _actionNames.push_back(info.ActionName()); });
        return *screen;
    }
    bool IsOpen() const {
        const auto& presenter = _hud->Presenter(HudScreenKind::RateUs);
        return presenter && presenter->IsRunning();
    }
    // Looked up by the same fixed id on each call and added if there is none yet, so every call in
    // a test reaches the same component.
    Persistence::RateUsPersistentComponent& State() {
        return *Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::RateUsPersistentComponent>(
            *_run.LevelContainer()->Resolve<Persistence::SharedPersistenceService>(),
            Persistence::PersistenceId::CreateWithGuidString("f6b1d8e27c4a4b9d9e3a5c0f8d2b7a61",
                                                             Persistence::PersistenceType::Default));
    }
    int Crystals() {
        int amount = 0;
        // The return value is ignored; amount keeps its 0 if the ledger writes nothing.
        _ledger->TryGetAmount(*_catalogue->GetData("Crystals")->Id(), amount);
        return amount;
    }
    std::vector<std::string> FilledStars(const RateUsScreen& screen) {
        std::vector<std::string> sprites;
        for (const auto& star : screen.Stars())
            sprites.push_back(star.Image->SpriteName() == screen.StarFilledSprite() ? "filled" : "empty");
        return sprites;
    }

    TempDir _data;
    // Must stay declared after _data: members are destroyed in reverse order, so the run goes
    // before its directory.
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Services::Ratings::IRateUsService> _service;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<Consumables::ConsumablesService> _ledger;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
    std::shared_ptr<Engine::IDisposable> _actions;
    std::vector<std::string> _actionNames;
};

TEST_F(LevelRateUsTest, ALowerStarFillsUpToItEndsThePromptAndASecondLaterTheClaimGivesTheRewardAndCloses) {
    State().HasShowed = true; // TestShow opens whatever the saved state
    RateUsScreen& screen = Open();
    EXPECT_TRUE(_input->IsBlocked());
    ASSERT_EQ(screen.Stars().size(), 5u);
    EXPECT_EQ(screen.ItemInfos().size(), 1u);
    // Back to false, so that the check after the click proves the click set it.
    State().HasShowed = false;

    // Index 2 is the third star: 0, 1 and 2 fill, 3 and 4 stay empty.
    screen.Stars()[2].Button->InvokeClick();
    _run.Step(1);
    EXPECT_EQ(FilledStars(screen), (std::vector<std::string>{"filled", "filled", "filled", "empty", "empty"}));
    EXPECT_TRUE(State().HasShowed);
    EXPECT_TRUE(_run.SdkLines("store_page").empty());
    // The reward does not come with the click: the panel is still empty one step later and holds
    // its item after 60 more.
    EXPECT_TRUE(screen.RewardPanel()->ItemInfos().empty());
    _run.Step(60); // a second of frames
    ASSERT_EQ(screen.RewardPanel()->ItemInfos().size(), 1u);

    const int before = Crystals();
    Engine::Button* claim = screen.RewardPanel()->ClaimButton();
    ASSERT_NE(claim, nullptr);
    claim->InvokeClick();
    _run.Step(3);
    EXPECT_EQ(Crystals(), before + 10);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(_input->IsBlocked());
    EXPECT_EQ(_actionNames, std::vector<std::string>{"later"}); // the presenter publishes "close" itself
}

TEST_F(LevelRateUsTest, TheTopStarReportsRateAndTheStoreRefusesTheDeepLinkSoTheWebAddressIsRecorded) {
    RateUsScreen& screen = Open();
    screen.Stars()[4].Button->InvokeClick();
    _run.Step(1);
    EXPECT_EQ(FilledStars(screen), std::vector<std::string>(5, "filled"));
    EXPECT_EQ(_actionNames, std::vector<std::string>{"rate"});
    const auto lines = _run.SdkLines("store_page");
    ASSERT_EQ(lines.size(), 1u);
    // The whole line is searched as JSON text, so the check does not depend on which field holds
    // the address.
    EXPECT_NE(lines[0].dump().find("https://store.tarnvale.test/store/apps/details?id=com.tarnvale.game"), std::string::npos)
        << lines[0].dump();
    EXPECT_TRUE(State().HasShowed);
}

TEST_F(LevelRateUsTest, LaterClosesAndPutsThePromptOff) {
    RateUsScreen& screen = Open();
    // A non-zero start, so the 0 below shows that the click reset it. HasShowed must stay false
    // here, while a star click sets it.
    State().SkipRateUsSessions = 4;
    Engine::Button* later = screen.LaterButton();
    ASSERT_NE(later, nullptr);
    later->InvokeClick();
    _run.Step(3);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(State().SkipRateUsSessions, 0);
    EXPECT_FALSE(State().HasShowed);
    EXPECT_EQ(_actionNames.front(), "later");
}

} // namespace
} // namespace Tarnvale::Testing
