/*
 * Checks the rewarded-advert offer in two ways. The plain tests call the roll and the config check
 * directly on a small hand-made config, with a random source that counts its draws. The fixture
 * tests boot the real level and step game time, following the offer from its first delay to the
 * HUD button, the opened screen, the advert and the claim. They watch the pause count, the input
 * block and the recorded ledger changes, so that an opened screen is seen to give back what it
 * took.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/time/TimeService.h"
#include "game/core/utils/random/IRandom.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/ads/RewardedAdButton.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/shop/offers/AdOfferData.h"
#include "game/shop/offers/AdOfferScreen.h"
#include "tests/game/startup/PlayerWeapon.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Hud::HudScreenKind;
using Shop::Offers::AdOfferConfig;
using Shop::Offers::AdOfferScreen;
using Shop::Offers::AdOfferScreenPresenter;

/// Counts its draws; each gives `value`.
class CountingRandom : public Utils::Random::IRandom {
public:
    float value = 0;
    int draws = 0;
    // The upper bound passed in is ignored, so `value` has to lie in the range the caller asks
    // for; the default of 0 does.
    float NextFloat(float) override {
        ++draws;
        return value;
    }
};

Consumables::RewardAmountConfig Row(const std::string& name, int amount) {
    Consumables::RewardAmountConfig row;
    row.Name = name;
    row.Amount = amount;
    return row;
}

// One row, for level 1, with its tiers ordered from rare to common: Crystals, then Coins, then
// three materials. Tests cut or spoil their own copy.
AdOfferConfig ThreeTiers() {
    AdOfferConfig config;
    config.AdOfferInfo.push_back({1, {{Row("Crystals", 5)}, {Row("Coins", 100)}, {Row("Wood", 40), Row("Stone", 30), Row("Metal", 10)}}});
    return config;
}

TEST(AdOfferRoll, TheNumberPicksTheTierAndOnlyTheCommonTierIsShuffled) {
    struct Case {
        int number;
        int tiers;
        // Any of these names is accepted, as the shuffle decides which of the common tier comes
        // out.
        std::vector<std::string> names;
        // Shuffling three entries takes two draws, and a tier that is not shuffled takes none.
        int draws;
    };
    // The numbers sit on both sides of each border: 0 to 80 gives the common tier, 81 to 90 the
    // second and 91 to 99 the first.
    const std::vector<Case> cases = {
        {0, 3, {"Wood", "Stone", "Metal"}, 2}, {80, 3, {"Wood", "Stone", "Metal"}, 2}, {81, 3, {"Coins"}, 0},
        {90, 3, {"Coins"}, 0},                  {91, 3, {"Crystals"}, 0},               {99, 3, {"Crystals"}, 0},
        // With two tiers the common numbers fall to the last one, tier 1, unshuffled.
        {0, 2, {"Coins"}, 0},                   {90, 2, {"Coins"}, 0},                  {91, 2, {"Crystals"}, 0},
    };
    for (const Case& c : cases) {
        AdOfferConfig config = ThreeTiers();
        // Cutting to two tiers drops the last one, the materials, and leaves Crystals and Coins.
        config.AdOfferInfo[0].Rewards.resize(c.tiers);
        // New for each case, so the draw count starts from 0.
        CountingRandom random;
        const auto reward = AdOfferScreenPresenter::Roll(config, 1, c.number, random);
        ASSERT_TRUE(reward) << c.number;
        EXPECT_NE(std::find(c.names.begin(), c.names.end(), reward->Name), c.names.end()) << c.number << " " << reward->Name;
        EXPECT_EQ(random.draws, c.draws) << c.number;
    }
}

// Both gaps must give an empty result and not an exception: level 2 has no row in the config, and
// the second config has a row for level 1 without tiers.
TEST(AdOfferRoll, NoRowForTheLevelOrNoTiersGiveNothing) {
    CountingRandom random;
    EXPECT_FALSE(AdOfferScreenPresenter::Roll(ThreeTiers(), 2, 10, random));
    AdOfferConfig empty = ThreeTiers();
    empty.AdOfferInfo[0].Rewards.clear();
    EXPECT_FALSE(AdOfferScreenPresenter::Roll(empty, 1, 10, random));
}

TEST(AdOfferConfigCheck, NamesTheRecordOfAnEmptyTierAZeroTierOrAnUnknownConsumable) {
    Consumables::ConsumablesData catalogue;
    // An empty catalogue knows no name: the unknown-consumable case needs no rows of its own.
    AdOfferConfig emptyTier = ThreeTiers();
    emptyTier.AdOfferInfo[0].Rewards[1].clear();
    AdOfferConfig zeroTier = ThreeTiers();
    zeroTier.AdOfferInfo[0].Rewards[0][0].Amount = 0;
    // Crystals in the tier before is unknown to the empty catalogue as well, yet the message must
    // still report the empty tier. The name passed in appears in quotes in the message.
    const auto emptyError = Shop::Offers::FindAdOfferConfigError(emptyTier, "AdOfferConfig", catalogue);
    ASSERT_TRUE(emptyError);
    EXPECT_NE(emptyError->find("AdOfferConfig \"AdOfferConfig\": AdOfferInfo[0].Rewards[1] is empty"), std::string::npos) << *emptyError;
    const auto zeroError = Shop::Offers::FindAdOfferConfigError(zeroTier, "AdOfferConfig", catalogue);
    ASSERT_TRUE(zeroError);
    EXPECT_NE(zeroError->find("Rewards[0] has no amount above 0"), std::string::npos) << *zeroError;
    const auto unknown = Shop::Offers::FindAdOfferConfigError(ThreeTiers(), "AdOfferConfig", catalogue);
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->find("names 'Crystals', which the level's catalogue lacks"), std::string::npos) << *unknown;
    // A config with no rows at all is an error too.
    EXPECT_TRUE(Shop::Offers::FindAdOfferConfigError(AdOfferConfig{}, "AdOfferConfig", catalogue));
}

/// Level_1 booted headless with the Axe in the player's hands; the HUD runs the shipped offer
/// ("AdOfferConfig": FirstDelay 60, TimeBeforeShow 120, ShowTime 30).
class LevelAdOfferTest : public ::testing::Test {
protected:
    // Guidance is stopped and the weapon given before the services are fetched, so the tests begin
    // from a settled level. The assertions come in order of need: nothing can be resolved from the
    // level until start-up has completed.
    void SetUp() override {
        _run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        ASSERT_TRUE(_run.StopGuidance());
        ASSERT_TRUE(GivePlayerWeapon(_run, "Axe"));
        Engine::DiContainer& level = *_run.LevelContainer();
        _hud = level.Resolve<Gameplay::Hud::GameplayScreenPresenter>();
        _button = level.Resolve<Gameplay::Hud::GameplayScreen>()->AdOfferButton();
        _time = level.Resolve<Core::TimeService>();
        _input = level.Resolve<Gameplay::Player::PlayerInputService>();
        _ledger = level.Resolve<Consumables::ConsumablesService>();
        _catalogue = level.Resolve<Consumables::ConsumablesData>();
        // The HUD hands out its presenters by kind, and the cast gives null if the one for this
        // kind is of another type, which the next check catches.
        _presenter = std::dynamic_pointer_cast<AdOfferScreenPresenter>(_hud->Presenter(HudScreenKind::AdOffer));
        ASSERT_NE(_presenter, nullptr);
        ASSERT_NE(_button, nullptr);
        // Writes each ledger change as "name source/type", for example "Coins RewardedAd/RV". An
        // id that the catalogue does not know shows as "?".
        _changes = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe([this](const Consumables::ConsumablesChangeAmount& change) {
            const auto* row = _catalogue->GetData(change.Id);
            changes.push_back((row ? row->Name() : "?") + " " + change.Source.Name() + "/" + change.Source.Type());
        });
    }
    // GoogleTest also calls this when SetUp stopped early, hence the null check. The subscription
    // goes first because its callback captures the fixture, and the last frames run after the
    // presenters are released.
    void TearDown() override {
        if (_changes)
            _changes->Dispose();
        _presenter.reset();
        _hud.reset();
        _run.Step(3);
    }
    // Turns seconds into frames at 60 a second, with the half added to round to the nearest: 55
    // seconds is 3300 frames.
    void Seconds(float seconds) { _run.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool Shown() const { return _button->GetGameObject()->ActiveSelf(); }
    // Looks before each step, so it returns on the first frame that shows the button and leaves
    // the rest of the time unspent.
    bool WaitShown(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !Shown(); ++frame)
            _run.Step(1);
        return Shown();
    }
    // Clicks the HUD button and allows one frame for the screen to open. Gives null when the
    // presenter is not running, so callers check the result first.
    AdOfferScreen* Open() {
        _button->GetButton()->InvokeClick();
        _run.Step(1);
        return _presenter->IsRunning() ? _presenter->Screen() : nullptr;
    }

    // Must stay above `_run`, which takes the path from it on construction. The reverse order of
    // destruction then ends the run before the folder goes.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<AdOfferScreenPresenter> _presenter;
    Gameplay::Hud::AdOfferButton* _button = nullptr;
    std::shared_ptr<Core::TimeService> _time;
    std::shared_ptr<Gameplay::Player::PlayerInputService> _input;
    std::shared_ptr<Consumables::ConsumablesService> _ledger;
    std::shared_ptr<Consumables::ConsumablesData> _catalogue;
    std::shared_ptr<Engine::IDisposable> _changes;
    std::vector<std::string> changes;
};

TEST_F(LevelAdOfferTest, AFirstVisitWaitsTheFirstDelayThenShowsTheDrawnRewardAndSavesTheFlag) {
    EXPECT_FALSE(_presenter->OfferShown());
    Seconds(55);
    EXPECT_FALSE(Shown());
    // 55 seconds have passed and 10 more may, which brackets the FirstDelay of 60.
    ASSERT_TRUE(WaitShown(10));
    ASSERT_TRUE(_presenter->Reward());
    EXPECT_TRUE(_presenter->OfferShown());
    EXPECT_EQ(_button->AmountText()->GetText(), "+" + std::to_string(_presenter->Reward()->Amount));
    // Unclaimed, the button goes after ShowTime and the next offer waits TimeBeforeShow.
    Seconds(31);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(_presenter->Reward());
    // Counted from the moment of showing, this reaches about 141 seconds, still short of 30 + 120
    // = 150. The 20 seconds allowed next go past it.
    Seconds(110);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(WaitShown(20));
}

TEST_F(LevelAdOfferTest, OpeningWithoutARewardFailsWithRewardsNotFoundAndLeavesTimeAndInputAlone) {
    // Called directly because the HUD button is not up yet and no reward has been drawn.
    auto run = _presenter->RunAsync(Gameplay::Ui::ScreenOpenType::RequiredClick, {});
    _run.Step(1);
    ASSERT_TRUE(run.IsCompleted());
    try {
        // Reading the result of a failed task throws its exception, so reaching the next line
        // means the open went through.
        run.GetResult();
        ADD_FAILURE() << "the open succeeded";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "rewards not found");
    }
    EXPECT_FALSE(_presenter->IsRunning());
    // The failure must come before the screen pauses time or blocks input, otherwise the game
    // would stay frozen with no screen to close.
    EXPECT_EQ(_time->PauseCount(), 0);
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelAdOfferTest, TheBarStandsStillWhileOpenAndAClaimGivesTheRewardHidesTheButtonAndLetsTimeRun) {
    ASSERT_TRUE(WaitShown(65));
    AdOfferScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(_time->PauseCount(), 1);
    EXPECT_TRUE(_input->IsBlocked());
    Seconds(40); // more than ShowTime: paused, the offer stays up
    EXPECT_TRUE(Shown());
    // Copied now, since the claim uses up the reward and the name is needed afterwards.
    const std::string name = _presenter->Reward()->Name;

    // The advert button can be clicked once it is interactable and its spinner has gone, so the
    // test waits for both.
    ASSERT_TRUE(_run.RunUntil([&] { return screen->RewardedAdButton()->Button()->Interactable() && !screen->RewardedAdButton()->IsSpinnerActive(); }, 600));
    screen->RewardedAdButton()->Button()->InvokeClick();
    // A filled reward panel is the sign that the advert paid out.
    ASSERT_TRUE(_run.RunUntil([&] { return !screen->RewardPanel()->ItemInfos().empty(); }, 1200)) << "the advert pays";
    EXPECT_EQ(_time->PauseCount(), 1) << "one pause for the screen, the advert's own resumed";
    EXPECT_TRUE(changes.empty()) << "nothing before the claim";
    screen->RewardPanel()->ClaimButton()->InvokeClick();
    _run.Step(3);
    // Comparing the whole list shows that the claim made exactly one change, with the advert as
    // its source.
    EXPECT_EQ(changes, std::vector<std::string>{name + " RewardedAd/RV"});
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(_time->PauseCount(), 0);
    EXPECT_FLOAT_EQ(_run.Loop().TimeScale(), 1.0f);
    EXPECT_FALSE(_input->IsBlocked());
}

TEST_F(LevelAdOfferTest, AClosedScreenKeepsTheOfferAndItsTimeRunsOn) {
    ASSERT_TRUE(WaitShown(65));
    AdOfferScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->BackgroundButton()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(_presenter->IsRunning());
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(_presenter->Reward());
    EXPECT_EQ(_time->PauseCount(), 0);
    // More than the ShowTime of 30, so the offer must run out even though the screen had been
    // opened and closed in between.
    Seconds(31);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace Tarnvale::Testing
