/*
 * Tests the speed-up screen of a building plot that is counting down in a headless Level_1. The
 * fixture edits two configs, pays the plot's price to start the countdown and opens its popup, so
 * each test begins with a skip button to press. From there the tests set the crystals and the time
 * left, open the screen and compare its labels, the ledger, the timer and the input block. The
 * table covers paying, and the separate tests cover closing, a timer that is already over and the
 * advert.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/services/ads/RewardedAdsService.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::SpeedUpScreen;
using Gameplay::Buildings::SpeedUpScreenPresenter;
using Gameplay::Buildings::UnlockBuildingFlow;
using Gameplay::Buildings::UnlockBuildingStates;
using Gameplay::Buildings::UnlockBuildingView;

/// The shipped configs with speed-ups at 10 Crystals per 60 s (an advert still skips 30 s) and a
/// sawmill plot that counts down 300 s.
inline std::shared_ptr<Engine::IStreamingAssets> DearSpeedUpConfigs() {
    return std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        // Makes prices differ enough to test the rounding: 125 s cost 125 / 60 * 10 = 20.8, shown
        // as 21, and 30 s cost 5.
        configs["SpeedUpConfig"]["ConsumablesSpeedUpAmount"]["Amount"] = 10;
        // Must stay above the largest time left that a test arranges, since the tests only shorten
        // the countdown.
        configs["SawmillPlot"]["UnlockDuration"] = 300;
    });
}

/// The shipped Level_1 booted headless with its SawmillPlot counting down and its popup open.
class LevelSpeedUpTest : public ::testing::Test {
protected:
    // Follows the order the plot needs: its price is brought, then completed, then the countdown
    // starts, and only then is the popup opened.
    void SetUp() override {
        _run.Start({}, DearSpeedUpConfigs());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        Engine::GameObject* root = nullptr;
        // The plot may be in any of the loaded scenes, so each is searched until the path is
        // found.
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (!root)
                root = scene->Find("Level_1/World/SawmillPlot");
        ASSERT_NE(root, nullptr);
        _plot = root->GetComponent<UnlockBuildingFlow>();
        _view = root->GetComponent<UnlockBuildingView>();
        ASSERT_NE(_plot, nullptr);
        ASSERT_NE(_view, nullptr);
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _input = _level->Resolve<Gameplay::Player::PlayerInputService>().get();
        // Records the source of each change as "name/type". The callback captures this fixture, so
        // the subscription is disposed in TearDown, before the list it writes to is destroyed.
        _changes = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this](const Consumables::ConsumablesChangeAmount& change) {
                _sources.push_back(change.Source.Name() + "/" + change.Source.Type());
            });

        // The ledger must own the wood before it can be brought to the plot. This also puts
        // "Test/Test" into the recorded sources.
        Give("Wood", 5);
        _plot->BringConsumables(0, 5);
        ASSERT_TRUE(_plot->CompletePrice());
        // The timer does not have to be set in the same step as the payment, so the start of the
        // countdown is awaited.
        ASSERT_TRUE(_run.RunUntil([&] { return _plot->TimeLeft().Value() > 0; }, 10));
        _view->ShowPopup();
        ASSERT_TRUE(_run.RunUntil([&] { return _view->IsPopupShown(); }, 60));
    }
    void TearDown() override { _changes->Dispose(); }

    void Give(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    int Crystals() {
        int amount = 0;
        // The amount starts at 0, which is what a ledger with no entry for crystals reports here.
        _ledger->TryGetAmount(*_ledger->Data().GetData("Crystals")->Id(), amount);
        return amount;
    }
    /// Crystals owned set to `amount`, the plot's time left to about `timeLeft`.
    void Arrange(int crystals, double timeLeft) {
        // The ledger takes differences, so the gap to the wanted amount is given: from 0 to 30
        // adds 30, and from 30 to 15 would take 15 away.
        Give("Crystals", crystals - Crystals());
        // Skips the surplus: with about 300 s left and 125 wanted, it speeds up by about 175.
        _plot->SpeedUp(static_cast<float>(_plot->TimeLeft().Value() - timeLeft));
    }
    /// Opens the speed-up screen through the countdown's skip button.
    SpeedUpScreen* Open() {
        auto* skip = _view->Screen()->ProgressPanel()->SkipButton();
        EXPECT_TRUE(skip->GetGameObject()->ActiveInHierarchy()) << "the countdown offers its skip";
        skip->InvokeClick();
        _run.Step(1);
        // Null when no presenter exists, so callers check the result before using it.
        return _view->SpeedUp() ? _view->SpeedUp()->Screen() : nullptr;
    }
    static std::string Label(SpeedUpScreen* screen, const char* path) {
        Engine::Transform* found = screen->GetTransform()->Find(path);
        // A wrong path gives a text naming that path, so the comparison fails with a readable
        // message instead of a null dereference.
        return found ? found->GetGameObject()->GetComponent<Engine::Text>()->GetText() : "<missing " + std::string(path) + ">";
    }
    // True both before the screen was first opened and after its presenter stopped running.
    bool Closed() const { return !_view->SpeedUp() || !_view->SpeedUp()->IsRunning(); }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    // These raw pointers refer to objects of the running level and own nothing; they are usable
    // only while that level is loaded.
    Engine::DiContainer* _level = nullptr;
    UnlockBuildingFlow* _plot = nullptr;
    UnlockBuildingView* _view = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    Gameplay::Player::PlayerInputService* _input = nullptr;
    std::shared_ptr<Engine::IDisposable> _changes;
    std::vector<std::string> _sources;
};

struct OfferCase {
    std::string name;
    int crystals;
    double timeLeft;
    // What the screen offers
    std::string button; // the pay button's amount
    // False when the crystals do not even cover the smaller offer.
    bool enabled;
    // What a press would buy: "Now" for the rest of the countdown, otherwise the length of the
    // part skipped.
    std::string payTime;
    std::string advertTime;
    // After a press of the pay button
    int crystalsAfter;
    double timeLeftAfter; // -1: over, the screen closed
};

// Adds only the parameter interface, because the base fixture already derives from the GoogleTest
// fixture class; TestWithParam would bring in a second copy of it.
class LevelSpeedUpOffer : public LevelSpeedUpTest, public ::testing::WithParamInterface<OfferCase> {};

// Each row is checked twice: first what the screen offers, then what a press changes. A press on a
// disabled button is made as well and must leave crystals and time alone.
TEST_P(LevelSpeedUpOffer, ShowsThePriceOfItsTimeLeftAndAPressPaysIt) {
    const auto& c = GetParam();
    Arrange(c.crystals, c.timeLeft);
    SpeedUpScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->GetGameObject()->ActiveInHierarchy());
    EXPECT_TRUE(_input->IsBlocked()) << "the player cannot move while the screen is open";
    EXPECT_EQ(_view->SpeedUp()->Location(), "speed_up_fix");

    EXPECT_EQ(Label(screen, "Card/Pay/PayButton/Enabled/Amount"), c.button);
    EXPECT_EQ(screen->ConsumablesSpeedUpButton()->IsEnabled(), c.enabled);
    EXPECT_EQ(Label(screen, "Card/Pay/Time"), c.payTime);
    EXPECT_EQ(Label(screen, "Card/Advert/Time"), c.advertTime);

    screen->ConsumablesSpeedUpButton()->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    EXPECT_EQ(Crystals(), c.crystalsAfter);
    // Without a payment the last recorded source is still one of the fixture's own, so the source
    // is checked only when crystals were spent.
    if (c.crystalsAfter != c.crystals) {
        EXPECT_EQ(_sources.back(), "Skip/Skip");
    }
    if (c.timeLeftAfter < 0) {
        EXPECT_EQ(_plot->TimeLeft().Value(), -1.0) << "a full skip ends the timer in the same frame";
        EXPECT_TRUE(Closed());
        EXPECT_FALSE(_input->IsBlocked());
        // The timer ends at once, but the plot's state follows in a later step, hence the short
        // wait.
        ASSERT_TRUE(_run.RunUntil([&] { return _plot->GetState() == UnlockBuildingStates::Claim; }, 3));
    } else {
        // The countdown keeps running during the steps between arranging and checking, so the time
        // is compared within half a second.
        EXPECT_NEAR(_plot->TimeLeft().Value(), c.timeLeftAfter, 0.5);
        EXPECT_FALSE(Closed());
        screen->BackgroundButton()->InvokeClick();
        _run.Step(1);
        EXPECT_TRUE(Closed()) << "the background closes the screen";
        EXPECT_FALSE(_input->IsBlocked());
        EXPECT_EQ(_plot->GetState(), UnlockBuildingStates::Progress);
    }
}

// With 125 s left the full price is 21. Owning 30 pays it and leaves 9; owning 15 falls back to
// the advert's 30 s for 5, leaving 10 crystals and 95 s; owning 3 covers neither. With 20 s left
// the price is 20 / 60 * 10 = 3.3, shown as 4, and the advert would also finish it, so both times
// read "Now".
INSTANTIATE_TEST_SUITE_P(Table, LevelSpeedUpOffer,
                         ::testing::Values(OfferCase{"full_price_owned", 30, 125, "21", true, "Now", "30s", 9, -1},
                                           OfferCase{"short_buys_the_advert_time", 15, 125, "5", true, "30s", "30s", 10, 95},
                                           OfferCase{"short_of_both", 3, 125, "5", false, "30s", "30s", 3, 125},
                                           OfferCase{"little_left_and_short", 0, 20, "4", false, "Now", "Now", 0, 20}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelSpeedUpTest, TheCloseButtonClosesAndTheCountdownsEndCancelsTheScreen) {
    SpeedUpScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->CloseButton()->InvokeClick();
    _run.Step(1);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(_input->IsBlocked());

    ASSERT_NE(Open(), nullptr) << "it opens again";
    _plot->SetState(UnlockBuildingStates::Claim); // the countdown panel goes
    _run.Step(1);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelSpeedUpTest, ATimerAlreadyOverClosesTheScreenAtOnce) {
    // More than the 300 s countdown, so the timer is certainly over; -1 is the value it then
    // holds.
    _plot->SpeedUp(1000);
    ASSERT_EQ(_plot->TimeLeft().Value(), -1.0);
    // Built directly on the plot, as the way through the skip button belongs to a running
    // countdown.
    SpeedUpScreenPresenter presenter(*_plot, "speed_up_fix");
    auto run = presenter.RunAsync(Gameplay::Ui::ScreenOpenType::RequiredClick, Engine::CancellationToken{});
    // Checked without a step in between: the run has to finish inside the call and leave no input
    // block behind.
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_FALSE(presenter.IsRunning());
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelSpeedUpTest, AnAdvertRewardedWithLessThanItsTimeLeftEndsTheTimerAndClosesAfterTheResult) {
    auto adverts = _level->Resolve<Services::Ads::RewardedAdsService>();
    // Waited for before the time is arranged, because the countdown goes on while the advert
    // loads.
    ASSERT_TRUE(_run.RunUntil([&] { return adverts->CanShowRewardedAd(); }, 20000)) << "an advert loads";
    Arrange(0, 100);
    SpeedUpScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    auto* button = screen->RewardedAdSpeedUpButton();
    ASSERT_TRUE(_run.RunUntil([&] { return !button->IsSpinnerActive(); }, 60));
    // Shortened while the screen is open: it was opened with about 100 s left, and now the 10 s
    // remaining are less than the 30 s the advert skips, so the reward must end the timer.
    _plot->SpeedUp(static_cast<float>(_plot->TimeLeft().Value() - 10));
    button->Button()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return screen->IsRewardedAdActive(); }, 600));
    // The screen stays open through the advert and its result, so this wait has a far larger limit
    // than the others on closing.
    ASSERT_TRUE(_run.RunUntil([&] { return Closed(); }, 60000)) << "the result closes it";
    EXPECT_EQ(_plot->TimeLeft().Value(), -1.0);
    EXPECT_FALSE(_input->IsBlocked());
    ASSERT_TRUE(_run.RunUntil([&] { return _plot->GetState() == UnlockBuildingStates::Claim; }, 3));
}

} // namespace
} // namespace Tarnvale::Testing
