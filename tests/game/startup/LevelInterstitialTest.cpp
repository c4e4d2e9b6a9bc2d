/*
 * Checks a timed reward screen over a booted level: what it writes to its label and icon, how long
 * it stays up and how it ends. The fixture starts the game on a fake clock, and Open launches a
 * presenter for a pair of seconds and reward, which the tests then move on by stepping frames. The
 * presenter, the cancellation source and the time service are shared through the fixture, so Open
 * has to come before Screen.
 */
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/services/time/TimeService.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/shop/offers/InterstitialScreen.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Shop::Offers::InterstitialScreen;
using Shop::Offers::InterstitialScreenPresenter;

/// Level_1 booted headless; pre-rolls run over the level's screens and catalogue.
class LevelInterstitialTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _run.Step(5);
        auto* level = _run.LevelContainer();
        _factory = level->Resolve<Gameplay::Ui::ScreenFactory>();
        _catalogue = level->Resolve<Consumables::ConsumablesData>();
        _time = level->Resolve<Core::TimeService>();
        }
    void TearDown() override {
        // Pauses are counted, so a test that stopped between Pause and Resume is undone here until
        // the count is back at zero.
        while (_time->PauseCount() > 0)
            _time->Resume();
        if (_presenter)
            _presenter->Stop();
        _run.Step(3);
    }

    // The run's task is dropped, so tests learn that it has ended from IsRunning. A second call
    // builds the new presenter before the assignment destroys the old one, and both runs take
    // their token from the same _cts.
    InterstitialScreenPresenter& Open(int seconds, const std::string& name, int amount) {
        Consumables::RewardAmountConfig reward;
        reward.Name = name;
        reward.Amount = amount;
        _presenter = std::make_unique<InterstitialScreenPresenter>(*_factory, std::make_pair(seconds, reward), _catalogue);
        _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, _cts.Token()).Forget();
        return *_presenter;
    }
    InterstitialScreen& Screen() {
        InterstitialScreen* screen = _presenter->Screen();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // Declared before _run, which takes its path, so the folder is also destroyed after the
    // harness.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Gameplay::Ui::ScreenFactory> _factory;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Core::TimeService> _time;
    Engine::CancellationTokenSource _cts;
    std::unique_ptr<InterstitialScreenPresenter> _presenter;
};

TEST_F(LevelInterstitialTest, ZeroSecondsClosesAtOnceAfterShowingTheReward) {
    // The pooled view stays behind with what the run wrote.
    InterstitialScreen* view = _factory->Create<InterstitialScreen>();
    ASSERT_NE(view, nullptr);
    // The test needs the factory to hand out this same object again, because the run is over
    // before Open returns and the view has to be read through this pointer.
    _factory->Destroy(view);
    Open(0, "Wood", 15);
    // No frame is stepped after Open, so a duration of zero has to finish inside the RunAsync call
    // itself.
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_EQ(view->ConsumablesAmountLabel()->GetText(), "+15");
    EXPECT_EQ(view->ConsumablesIcon()->SpriteName(), _catalogue->GetData("Wood")->Sprite());
}

TEST_F(LevelInterstitialTest, TwoPreRollsInARowEachShowTheirOwnAmountAndCloseWhenTheirTimeIsUp) {
    Open(1, "Coins", 20);
    EXPECT_EQ(Screen().ConsumablesAmountLabel()->GetText(), "+20");
    EXPECT_EQ(Screen().ConsumablesIcon()->SpriteName(), _catalogue->GetData("Coins")->Sprite());
    _run.Step(65); // frames of 1/60 s
    EXPECT_FALSE(_presenter->IsRunning());

    Open(5, "Wood", 15);
    EXPECT_EQ(Screen().ConsumablesAmountLabel()->GetText(), "+15") << "the label's format survives the first showing";
    _run.Step(3);
    EXPECT_TRUE(_presenter->IsRunning());
}

TEST_F(LevelInterstitialTest, TheCountdownHoldsWhileGameTimeIsPaused) {
    Open(1, "Coins", 20);
    _run.Step(2);
    _time->Pause();
    _run.Step(180);
    EXPECT_TRUE(_presenter->IsRunning()) << "three paused seconds count nothing";
    _time->Resume();
    // Two frames ran before the pause, so with these 65 the countdown has seen 67 / 60, about 1.12
    // s, against the one second asked for.
    _run.Step(65);
    EXPECT_FALSE(_presenter->IsRunning());
}

TEST_F(LevelInterstitialTest, ACancelledRunClosesTheScreenAndAGonePresenterLeavesNoCountdownBehind) {
    Open(5, "Coins", 20);
    _run.Step(1);
    _cts.Cancel();
    _run.Step(2);
    // Only three frames, 0.05 s of the five seconds, have passed, so it is the cancelled token
    // that ended the run.
    EXPECT_FALSE(_presenter->IsRunning());

    // _cts is already cancelled by now, so the second run gets a source of its own and ends
    // through Stop alone.
    Engine::CancellationTokenSource second;
    Consumables::RewardAmountConfig reward{"Coins", 20};
    auto presenter = std::make_unique<InterstitialScreenPresenter>(*_factory, std::make_pair(5, reward), _catalogue);
    presenter->RunAsync(Gameplay::Ui::ScreenOpenType::Auto, second.Token()).Forget();
    _run.Step(1);
    presenter->Stop();
    presenter.reset();
    _run.Step(360); // the countdown would have come due and touched the presenter
}

} // namespace
} // namespace Tarnvale::Testing
