/*
 * Checks which HUD screens run, get replaced or end as the gameplay presenter opens kinds, is
 * disposed and is destroyed, and what the HUD shows on an expedition level. A test calls RunHud
 * first, because Kept and SetPresenterFactory work on the presenter it makes, then opens a kind
 * and reads the recording presenter's run state and counters. Endings are read after a step of
 * _loop, so that work finishing on the loop is counted as well. Two tables repeat one scenario
 * over many screen kinds, and a derived fixture adds hard and soft currencies for the shop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/presentation/hud/HudFixture.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

using Presenter = Ui::UiTesting::RecordingPresenter<Ui::UiTesting::TestScreen>;
using Ui::ScreenOpenType;

// Adds nothing to HudFixture; it names the suite and is the common base of the two tables and the
// shop fixture.
class GameplayScreenPresenterTest : public HudFixture {};

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// use only letters, digits and underscores.
struct OpeningRow {
    std::string name;
    HudScreenKind kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const OpeningRow& row) { return os << row.name; }

class OpeningRuleTable : public GameplayScreenPresenterTest, public ::testing::WithParamInterface<OpeningRow> {};

TEST_P(OpeningRuleTable, OpeningAKindAgainReplacesItsRunAndLeavesOtherKindsRunning) {
    RunHud();
    const HudScreenKind kind = GetParam().kind;
    // The bystander has to differ from the kind under test: the pause row is paired with Minimap,
    // any other row with Pause.
    const HudScreenKind other = kind == HudScreenKind::Pause ? HudScreenKind::Minimap : HudScreenKind::Pause;
    auto mine = Kept(kind);
    auto theirs = Kept(other);
    // The bystander is opened first, so it has to survive both openings of the kind under test.
    _presenter->OpenKind(other, ScreenOpenType::RequiredClick);
    _presenter->OpenKind(kind, ScreenOpenType::Auto);
    // Asserted before the loop steps: the run must already be up when OpenKind returns.
    ASSERT_TRUE(mine->IsRunning());
    Ui::ScreenBase* firstView = mine->Screen();
    _loop.Step();

    // The open type differs from the first call's Auto, so the later check on the screen can tell
    // which of the two calls produced it.
    _presenter->OpenKind(kind, ScreenOpenType::RequiredClick);
    _loop.Step();
    // The old run ended (its screen closed and came back) and the same presenter runs again.
    EXPECT_EQ(mine->onStopCount, 1);
    // One run from the Auto opening and one from the RequiredClick opening, with a single stop
    // between them.
    EXPECT_EQ(mine->onRunCount, 2);
    EXPECT_TRUE(mine->IsRunning());
    EXPECT_EQ(mine->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
    (void)firstView;
    EXPECT_TRUE(theirs->IsRunning()) << "another kind keeps its run";
    EXPECT_EQ(theirs->onStopCount, 0);
}

// Each row becomes a test of its own, named by the lambda, for instance one ending in "/pause".
INSTANTIATE_TEST_SUITE_P(Kinds, OpeningRuleTable,
                         ::testing::Values(OpeningRow{"craft_status", HudScreenKind::CraftStatus},
                                           OpeningRow{"minimap", HudScreenKind::Minimap},
                                           OpeningRow{"pause", HudScreenKind::Pause},
                                           OpeningRow{"quests", HudScreenKind::Quests},
                                           OpeningRow{"inventory", HudScreenKind::Inventory},
                                           OpeningRow{"trade", HudScreenKind::Trade},
                                           OpeningRow{"dialog", HudScreenKind::Dialog},
                                           OpeningRow{"rate_us", HudScreenKind::RateUs}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GameplayScreenPresenterTest, APerCallKindReplacesItsPresenterAndClosesTheOldScreen) {
    RunHud();
    // Shared ownership keeps the replaced presenter alive, so its state can still be read after
    // the HUD has moved on to the next one.
    std::vector<std::shared_ptr<Presenter>> made;
    // Unlike Kept, which installs one presenter to be reused, a factory supplies a new one
    // whenever it is called.
    _presenter->SetPresenterFactory(HudScreenKind::RewardCode, [&] {
        made.push_back(std::make_shared<Presenter>(*_factory));
        return made.back();
    });
    _presenter->RunRewardCodeScreen(ScreenOpenType::Auto);
    // No step separates the two calls, so the replacement is asked for in the same frame as the
    // first opening.
    _presenter->RunRewardCodeScreen(ScreenOpenType::Auto);
    _loop.Step();
    // An assertion rather than an expectation, because the lines below index both elements.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->IsRunning()) << "cancelling the first source closed its screen";
    EXPECT_TRUE(made[1]->IsRunning());
    EXPECT_EQ(_presenter->Presenter(HudScreenKind::RewardCode), made[1]);
}

TEST_F(GameplayScreenPresenterTest, HudButtonsOpenTheirKinds) {
    RunHud();
    auto pause = Kept(HudScreenKind::Pause);
    auto minimap = Kept(HudScreenKind::Minimap);
    // The names clicked here are the ones BuildScreen gives its buttons.
    _driver.Click("Pause");
    EXPECT_TRUE(pause->IsRunning());
    EXPECT_EQ(pause->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
    // The pause run has not been stopped, so the minimap must open while another kind is up.
    _driver.Click("Minimap");
    EXPECT_TRUE(minimap->IsRunning());
}

TEST_F(GameplayScreenPresenterTest, ForceStopsFindNothingTheSecondTime) {
    RunHud();
    auto selection = Kept(HudScreenKind::ExpeditionsSelection);
    _presenter->RunExpeditionsSelectionScreen(ScreenOpenType::Auto);
    // Stopped before the loop has stepped, so a run must be endable in the frame that started it.
    _presenter->ForceStopExpeditionSelectionScreen();
    _loop.Step();
    EXPECT_FALSE(selection->IsRunning());
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::ExpeditionsSelection));
    // The run is already gone, so this call has nothing to end and must return quietly.
    EXPECT_NO_THROW(_presenter->ForceStopExpeditionSelectionScreen());
    // That screen was never opened in this test, so even the first of these two calls finds
    // nothing.
    EXPECT_NO_THROW(_presenter->ForceHideExpeditionGetConsumablesScreen());
    EXPECT_NO_THROW(_presenter->ForceHideExpeditionGetConsumablesScreen());
}

// endedByDispose is true when Dispose itself ends the kind's run, and false when the run lasts
// until the presenter is destroyed.
struct DisposeRow {
    std::string name;
    HudScreenKind kind;
    bool endedByDispose;
};

std::ostream& operator<<(std::ostream& os, const DisposeRow& row) { return os << row.name; }

class DisposeTable : public GameplayScreenPresenterTest, public ::testing::WithParamInterface<DisposeRow> {};

TEST_P(DisposeTable, DisposeEndsTheListedKindsAndTheRestEndWithThePresenter) {
    RunHud();
    const DisposeRow& row = GetParam();
    auto presenter = Kept(row.kind);
    _presenter->OpenKind(row.kind, ScreenOpenType::Auto);
    _loop.Step();
    ASSERT_TRUE(presenter->IsRunning());
    _presenter->Dispose();
    _loop.Step();
    // Holds for every row, so the kinds marked false keep running although the presenter's token
    // is cancelled.
    EXPECT_TRUE(_presenter->Token().IsCancellationRequested());
    // For trade the flag is false, so the presenter must still be running here; for quests it is
    // true, so it must have stopped.
    EXPECT_EQ(presenter->IsRunning(), !row.endedByDispose);
    EXPECT_EQ(_presenter->HasRun(row.kind), !row.endedByDispose);
    // Destroys the owner separately from Dispose. The local shared pointer keeps the recording
    // presenter alive for the last check.
    _presenter.reset();
    _loop.Step();
    EXPECT_FALSE(presenter->IsRunning()) << "no run outlives the presenter that owns its source";
}

// Seventeen kinds end with Dispose and the last six do not. Moving a kind between the groups in
// the presenter means flipping its flag here, and a new kind is covered only once it has a row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DisposeTable,
    ::testing::Values(DisposeRow{"craft_status", HudScreenKind::CraftStatus, true},
                      DisposeRow{"minimap", HudScreenKind::Minimap, true},
                      DisposeRow{"expeditions_selection", HudScreenKind::ExpeditionsSelection, true},
                      DisposeRow{"tutorial_notification", HudScreenKind::TutorialNotification, true},
                      DisposeRow{"expedition_requirement", HudScreenKind::ExpeditionRequirement, true},
                      DisposeRow{"quests", HudScreenKind::Quests, true}, DisposeRow{"shop", HudScreenKind::Shop, true},
                      DisposeRow{"combat_power_requirement", HudScreenKind::CombatPowerRequirement, true},
                      DisposeRow{"ad_offer", HudScreenKind::AdOffer, true}, DisposeRow{"pause", HudScreenKind::Pause, true},
                      DisposeRow{"inventory", HudScreenKind::Inventory, true},
                      DisposeRow{"get_consumables", HudScreenKind::GetConsumables, true},
                      DisposeRow{"weapon_upgrade_result", HudScreenKind::WeaponUpgradeResult, true},
                      DisposeRow{"expedition_revive", HudScreenKind::ExpeditionRevive, true},
                      DisposeRow{"finds", HudScreenKind::Finds, true}, DisposeRow{"finds_video", HudScreenKind::FindsVideo, true},
                      DisposeRow{"reward_code", HudScreenKind::RewardCode, true},
                      DisposeRow{"trade", HudScreenKind::Trade, false}, DisposeRow{"dialog", HudScreenKind::Dialog, false},
                      DisposeRow{"interstitial", HudScreenKind::Interstitial, false},
                      DisposeRow{"interstitial_promo", HudScreenKind::InterstitialPromo, false},
                      DisposeRow{"crystal_special", HudScreenKind::CrystalSpecial, false},
                      DisposeRow{"rate_us", HudScreenKind::RateUs, false}),
    [](const auto& info) { return info.param.name; });

// Supplies one hard and one soft currency and records, in order, the sections the shop is asked to
// scroll to.
class ShopOpenerTest : public GameplayScreenPresenterTest {
protected:
    void SetUp() override {
        GameplayScreenPresenterTest::SetUp();
        // Both currencies go into the catalogue before RunHud, so the presenter starts with them
        // present; ClickCounter relies on each having a counter.
        _crystals = _consumables.Add("Crystals", HudConsumableType::Hard, 5);
        _coins = _consumables.Add("Coins", HudConsumableType::Soft, 50);
        RunHud();
        // Can be set only after RunHud, which makes the presenter.
        _presenter->SetShopScrollAction([this](ShopScreenParameters section) { _sections.push_back(section); });
    }
    void ClickCounter(const Core::Guid& id) {
        // The lookup yields null for an id without a hard counter, as on an expedition level, so
        // pass only ids that have one. Soft currencies use hard counters too.
        _screen->GetConsumableHardCounter(id)->ClickButton()->InvokeClick();
    }
    Core::Guid _crystals, _coins;
    std::vector<ShopScreenParameters> _sections;
};

TEST_F(ShopOpenerTest, CountersOpenTheShopAtTheirSection) {
    auto shop = Kept(HudScreenKind::Shop);
    ClickCounter(_crystals);
    EXPECT_TRUE(shop->IsRunning());
    EXPECT_EQ(shop->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
    EXPECT_TRUE(_presenter->ShopScreenActive());
    // The shop has to be closed before the second click, because an open shop neither runs again
    // nor scrolls.
    shop->Stop();
    _loop.Step();
    ClickCounter(_coins);
    EXPECT_EQ(_sections, (std::vector<ShopScreenParameters>{ShopScreenParameters::Hard, ShopScreenParameters::Soft}));
}

TEST_F(ShopOpenerTest, NothingOpensBeforeTheShopExistsOrWhileItRuns) {
    // No presenter has been installed for the shop yet, so the click must leave neither a run nor
    // a scroll request.
    ClickCounter(_crystals);
    EXPECT_TRUE(_sections.empty());
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::Shop));
    auto shop = Kept(HudScreenKind::Shop);
    _presenter->RunShopScreen(ScreenOpenType::RequiredClick, ShopScreenParameters::Soft);
    _loop.Step();
    // Asks for the hard section while the shop is open at the soft one; the request must be
    // dropped.
    ClickCounter(_crystals);
    // What the shop button calls (the button itself shows only behind its unlock).
    _presenter->RunShopScreen(ScreenOpenType::RequiredClick, ShopScreenParameters::None);
    _loop.Step();
    EXPECT_EQ(shop->onRunCount, 1) << "the open shop is not run again";
    EXPECT_EQ(_sections, (std::vector<ShopScreenParameters>{ShopScreenParameters::Soft})) << "and keeps its scroll";
}

TEST_F(GameplayScreenPresenterTest, ExpeditionLevelHud) {
    const Core::Guid coins = _consumables.Add("Coins", HudConsumableType::Soft, 50);
    const Core::Guid wood = _consumables.Add("Wood", HudConsumableType::Regular, 5);
    // Set before RunHud so that the presenter sees an expedition level from its start.
    _expeditions.expedition = true;
    RunHud();
    // Wood is a regular consumable and coins are soft, so each is looked up among the counters it
    // would use on an ordinary level.
    EXPECT_EQ(_screen->GetConsumableCounter(wood), nullptr);
    EXPECT_EQ(_screen->GetConsumableHardCounter(coins), nullptr);
    EXPECT_EQ(_parts.HardCountersPool->GetTransform()->ChildCount(), 0) << "the counters never ran";
    EXPECT_FALSE(_parts.CraftStatus->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_parts.Minimap->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(_parts.AdOffer->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(_parts.Pause->GetGameObject()->ActiveSelf());

    // Every fly toast goes to the inventory button, and its callback still runs once.
    int arrivals = 0;
    _toasts->ShowConsumableFlyToast(wood, {0, 0, 0}, {1, 0, 1}, [&] { ++arrivals; });
    // The limit of 50 steps makes a callback that never comes fail the test instead of hanging it.
    ASSERT_TRUE(_loop.StepUntil([&] { return arrivals > 0; }, 50));
    // Further steps give a wrongly repeated callback time to show up before the count is checked.
    _loop.Step(5);
    EXPECT_EQ(arrivals, 1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
