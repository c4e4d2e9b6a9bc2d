/*
 * Runs the HUD presenter over fake world, expedition, minimap, interstitial and liveops services
 * and checks which buttons show, what a click or a service callback opens, and what is undone at
 * dispose. Tests set up the fakes first, because the run reads them, and call MakeHud before
 * RunHud when a factory or presenter has to be in place for the run. After that they drive the HUD
 * with clicks, fake events and _loop.Step, which gives per-frame checks and pending screen changes
 * their turn. Screens are recording presenters, so results are read from IsRunning, HasRun and the
 * open type. Rules with several cases are parameterized tables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "tests/game/presentation/hud/HudFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Hud::HudTesting {
namespace {

using Presenter = Ui::UiTesting::RecordingPresenter<Ui::UiTesting::TestScreen>;
using Ui::ScreenOpenType;

/// The HUD over the fakes, with helpers for per-call kinds.
class HudStartWiringTest : public HudFixture {
protected:
    /// A factory for a per-call kind that keeps what it made.
    void PerCall(HudScreenKind kind, std::vector<std::shared_ptr<Presenter>>& made) {
        // The factory holds a reference to the caller's vector, so the vector must live as long as
        // the presenter may call it. The vector shares ownership, so a test can still inspect a
        // presenter after its run has ended.
        _presenter->SetPresenterFactory(kind, [this, &made] {
            made.push_back(std::make_shared<Presenter>(*_factory));
            return made.back();
        });
    }
    bool Active(Engine::Component* component) const { return component->GetGameObject()->ActiveSelf(); }
};

// The fakes are set so that the craft and minimap buttons would show in a base level: a working
// building with a view, and an unlock amount that rises from 0 to 3. Their staying hidden
// therefore comes from the expedition flag.
TEST_F(HudStartWiringTest, InAnExpeditionTheBaseButtonsStayHiddenForGoodAndNoCounterOpensTheShop) {
    const Core::Guid crystals = _consumables.Add("Crystals", HudConsumableType::Hard, 5);
    const Core::Guid map = _consumables.Add("MapPiece", HudConsumableType::Regular, 0);
    _expeditions.expedition = true;
    _minimap.unlock = map;
    _world.AddCraft(true, CraftBuildingStates::Work);
    MakeHud();
    auto shop = Kept(HudScreenKind::Shop);
    auto minimap = Kept(HudScreenKind::Minimap);
    int adOfferWorks = 0;
    // The work counts its start and ends at once, so a count of 0 means it was never started, not
    // merely that no frame passed.
    _presenter->SetAdOfferWork([&](AdOfferButton&, Engine::CancellationToken) -> Engine::Task<> {
        ++adOfferWorks;
        co_return;
    });
    RunHud();
    // The rise happens after the run, which is what shows the button in the minimap table below.
    // The steps then give a per-frame check the chance to show the craft button.
    _consumables.Set(map, 3);
    _loop.Step(3);

    EXPECT_FALSE(Active(_parts.CraftStatus)) << "a working craft building does not show it";
    EXPECT_FALSE(Active(_parts.Minimap)) << "the unlock consumable does not show it";
    EXPECT_FALSE(Active(_parts.AdOffer));
    EXPECT_FALSE(Active(_adOfferTimer));
    EXPECT_EQ(adOfferWorks, 0);
    EXPECT_EQ(_screen->GetConsumableHardCounter(crystals), nullptr);
    // Fly-ins go to the inventory button there: no part of the counter block shows, its expand button neither.
    EXPECT_FALSE(_parts.Counters.ShortCountersInfo.CountersRoot->ActiveSelf());
    EXPECT_FALSE(_parts.Counters.AllCountersInfo.CountersRoot->ActiveSelf());
    EXPECT_FALSE(_parts.Counters.HardConsumableCountersParent->GetGameObject()->ActiveSelf());
    // The click is invoked on the button itself, since the button is hidden. A handler that had
    // been wired would still open the minimap presenter registered above.
    _parts.Minimap->GetButton()->InvokeClick();
    _parts.CraftStatus->GetButton()->InvokeClick();
    EXPECT_FALSE(minimap->IsRunning()) << "the hidden buttons are not wired";
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::Shop));
}

// The first three fields are the setup, and shownAtRun is the expected visibility right after the
// run. Without an unlock the amount is still added, but the minimap fake does not point to it.
struct MinimapRow {
    std::string name;
    bool hasUnlock;
    int amountAtRun;
    bool shownAtRun;
};

// GoogleTest prints a parameter through this operator. Without it a failing row would be shown as
// raw bytes instead of its name.
std::ostream& operator<<(std::ostream& os, const MinimapRow& row) { return os << row.name; }

class MinimapButtonTable : public HudStartWiringTest, public ::testing::WithParamInterface<MinimapRow> {};

TEST_P(MinimapButtonTable, TheButtonShowsOnceTheUnlockConsumableIsAbove0AndOpensTheMinimap) {
    const MinimapRow& row = GetParam();
    const Core::Guid map = _consumables.Add("MapPiece", HudConsumableType::Regular, row.amountAtRun);
    if (row.hasUnlock)
        _minimap.unlock = map;
    RunHud();
    EXPECT_EQ(Active(_parts.Minimap), row.shownAtRun);

    if (row.hasUnlock) {
        // For the row that starts at 1 this is a fall, 1 to 0, and the button stays shown. For the
        // row that starts at 0 nothing rises, and it stays hidden.
        _consumables.Set(map, 0);
        EXPECT_EQ(Active(_parts.Minimap), row.shownAtRun) << "a fall to 0 does not hide it";
        // Hidden by hand so that the next check proves something: in the row that starts at 1 the
        // button is still active here, and would pass without the rise from 0 to 2 doing anything.
        _parts.Minimap->SetActive(false);
        _consumables.Set(map, 2);
        EXPECT_TRUE(Active(_parts.Minimap)) << "a later rise above 0 shows it again";
    }
    // The presenter is handed in after the run, so the click must look it up when it happens and
    // not at wiring time. By now the button is shown in each of the three rows.
    auto minimap = Kept(HudScreenKind::Minimap);
    _driver.Click("Minimap");
    EXPECT_TRUE(minimap->IsRunning());
    EXPECT_EQ(minimap->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
}

// The row name becomes part of the test name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, MinimapButtonTable,
                         ::testing::Values(MinimapRow{"no_unlock_consumable", false, 0, true},
                                           MinimapRow{"unlock_amount_above_0_at_run", true, 1, true},
                                           MinimapRow{"unlock_amount_0_at_run", true, 0, false}),
                         [](const auto& info) { return info.param.name; });

// No unlock consumable is set, so the button is shown, as in the first table row, and the click
// reaches a handler that finds no presenter.
TEST_F(HudStartWiringTest, AMinimapClickWithoutAPresenterDoesNothing) {
    RunHud();
    EXPECT_NO_THROW(_driver.Click("Minimap"));
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::Minimap));
}

// Each pair in buildings is whether the building has a view, then its state, in the order AddCraft
// takes them.
struct CraftRow {
    std::string name;
    std::vector<std::pair<bool, CraftBuildingStates>> buildings;
    bool shown;
};

std::ostream& operator<<(std::ostream& os, const CraftRow& row) { return os << row.name; }

class CraftStatusTable : public HudStartWiringTest, public ::testing::WithParamInterface<CraftRow> {};

TEST_P(CraftStatusTable, TheButtonShowsWhileACraftBuildingWithAViewIsNotIdle) {
    for (const auto& [view, state] : GetParam().buildings)
        _world.AddCraft(view, state);
    RunHud();
    _loop.Step(2);
    EXPECT_EQ(Active(_parts.CraftStatus), GetParam().shown);
}

// One building with both a view and a state other than Idle is enough: idle plus done shows the
// button, while a working building without a view does not count.
INSTANTIATE_TEST_SUITE_P(
    States, CraftStatusTable,
    ::testing::Values(CraftRow{"no_building", {}, false},
                      CraftRow{"idle", {{true, CraftBuildingStates::Idle}}, false},
                      CraftRow{"working", {{true, CraftBuildingStates::Work}}, true},
                      CraftRow{"done", {{true, CraftBuildingStates::Done}}, true},
                      CraftRow{"working_without_a_view", {{false, CraftBuildingStates::Work}}, false},
                      CraftRow{"one_idle_one_done", {{true, CraftBuildingStates::Idle}, {true, CraftBuildingStates::Done}}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(HudStartWiringTest, TheCraftStatusButtonFollowsTheBuildingsFrameByFrameWithoutAllocating) {
    FakeCraftBuilding& sawmill = _world.AddCraft(true, CraftBuildingStates::Idle);
    RunHud();
    auto status = Kept(HudScreenKind::CraftStatus);
    _loop.Step(2);
    ASSERT_FALSE(Active(_parts.CraftStatus));
    // The state is changed with no event raised, so the button can follow it only by looking at
    // the buildings in a frame. One step has to be enough.
    sawmill.state = CraftBuildingStates::Work;
    _loop.Step();
    ASSERT_TRUE(Active(_parts.CraftStatus));
    _driver.Click("CraftStatus");
    EXPECT_TRUE(status->IsRunning());
    // These frames let the opening of the status screen settle, so that its one-off allocations
    // stay out of the count that starts next.
    _loop.Step(3);

    Testing::AllocationCounter counter;
    // Ten frames pass with the building still working. One allocation per frame would give 10,
    // against the 0 expected.
    _loop.Step(10);
    // The count means something only when allocation counting is active in this build, so the
    // check is skipped otherwise.
    if (Testing::AllocationCounter::IsCounting()) {
        EXPECT_EQ(counter.Count(), 0u) << "the per-frame check allocates nothing";
    }

    sawmill.state = CraftBuildingStates::Idle;
    _loop.Step();
    EXPECT_FALSE(Active(_parts.CraftStatus)) << "every building idle hides it again";
}

TEST_F(HudStartWiringTest, EnteringATradeBuildingOpensTradeForItAlsoWhenAddedAfterRun) {
    FakeTradeBuilding& post = _world.AddTrade("TradePost", false);
    MakeHud();
    std::vector<Core::Guid> given;
    // The action records which building the trade is opened for, so the order of entries can be
    // compared with the ids below.
    _presenter->SetTradeFlowIdAction([&](const World::WorldObjectId& id) { given.push_back(id.GetGuid()); });
    auto trade = Kept(HudScreenKind::Trade);
    RunHud();

    post.Enter();
    ASSERT_TRUE(trade->IsRunning());
    EXPECT_EQ(trade->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);
    // The first run is ended here by the test itself, so that IsRunning after the market entry
    // speaks for a new run. This is also the first of the two stops counted at the end.
    trade->Stop();
    _loop.Step();

    // This building did not exist when the HUD ran, so its entry opens trade only if the HUD also
    // picks up buildings added later.
    FakeTradeBuilding& market = _world.AddTrade("Market", true);
    market.Enter();
    EXPECT_TRUE(trade->IsRunning());
    EXPECT_EQ(given, (std::vector<Core::Guid>{Core::Guid::FromName("TradePost"), Core::Guid::FromName("Market")}));
    _loop.Step();

    // Trade is still open for the market. The entry ends that run, which brings onStopCount from 1
    // to 2, and starts another.
    post.Enter();
    _loop.Step();
    EXPECT_EQ(trade->onStopCount, 2) << "a new entry ends the open trade screen's run";
    EXPECT_TRUE(trade->IsRunning());
}

TEST_F(HudStartWiringTest, ATradeEntryWithoutATradePresenterOpensNothing) {
    FakeTradeBuilding& post = _world.AddTrade("TradePost", false);
    RunHud();
    EXPECT_NO_THROW(post.Enter());
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::Trade));
}

// The expedition and shouldShowRevive fields are the setup. The others are expectations: the
// revive screen right after the run, the screen after a death, and the number of respawns.
struct DeathRow {
    std::string name;
    bool expedition;
    bool shouldShowRevive;
    bool reviveAtRun;
    bool reviveAfterDeath;
    int respawns;
};

std::ostream& operator<<(std::ostream& os, const DeathRow& row) { return os << row.name; }

class PlayerDeathTable : public HudStartWiringTest, public ::testing::WithParamInterface<DeathRow> {};

TEST_P(PlayerDeathTable, ADeathRespawnsAtTheBaseAndOpensTheReviveInAnExpedition) {
    const DeathRow& row = GetParam();
    _expeditions.expedition = row.expedition;
    _expeditions.shouldShowRevive = row.shouldShowRevive;
    _world.player = std::make_unique<FakePlayer>();
    MakeHud();
    auto revive = Kept(HudScreenKind::ExpeditionRevive);
    RunHud();
    EXPECT_EQ(revive->IsRunning(), row.reviveAtRun);
    // A saved death opens the revive during the run. Stopping it first makes the check after Die
    // depend on the new death and not on that earlier screen.
    revive->Stop();
    _loop.Step();

    _world.player->Die();
    EXPECT_EQ(revive->IsRunning(), row.reviveAfterDeath);
    if (row.reviveAfterDeath) {
        EXPECT_EQ(revive->Screen()->GetScreenOpenType(), ScreenOpenType::Auto);
    }
    EXPECT_EQ(_world.player->respawns, row.respawns);
}

// A death in the base level respawns the player once and opens nothing, even with shouldShowRevive
// set. In an expedition it opens the revive and leaves the respawn count at 0.
INSTANTIATE_TEST_SUITE_P(Places, PlayerDeathTable,
                         ::testing::Values(DeathRow{"base_level", false, false, false, false, 1},
                                           DeathRow{"base_level_ignores_revive_state", false, true, false, false, 1},
                                           DeathRow{"expedition", true, false, false, true, 0},
                                           DeathRow{"expedition_with_unresolved_death", true, true, true, true, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudStartWiringTest, ALevelWithoutAPlayerStillRunsItsHudAndSaysDeathsGoUnhandled) {
    // The capture must exist before the run, since the warning is logged during it.
    Testing::LogCapture log;
    _expeditions.expedition = true;
    _expeditions.shouldShowRevive = true;
    MakeHud();
    auto revive = Kept(HudScreenKind::ExpeditionRevive);
    auto pause = Kept(HudScreenKind::Pause);
    EXPECT_NO_THROW(RunHud());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no player"));
    EXPECT_TRUE(revive->IsRunning()) << "the saved death still opens the revive";
    // Pause stands for the wiring that follows the revive step: its click works only if the
    // missing player did not cut the run short.
    _driver.Click("Pause");
    EXPECT_TRUE(pause->IsRunning()) << "the steps after the revive ran";
}

TEST_F(HudStartWiringTest, TheInterstitialCallbacksOpenReplaceAndForceHideTheirScreen) {
    MakeHud();
    std::vector<std::shared_ptr<Presenter>> made;
    std::vector<std::pair<int, std::string>> announced;
    // The factory gets the seconds and reward of each announcement. They are kept as pairs such as
    // 5 and "Coinsx30", so one comparison covers values and order.
    _presenter->SetInterstitialFactory([&](int seconds, const HudInterstitialReward& reward) {
        announced.emplace_back(seconds, reward.ConsumableName + "x" + std::to_string(reward.Amount));
        made.push_back(std::make_shared<Presenter>(*_factory));
        return made.back();
    });
    RunHud();
    // The run installs these callbacks in the fake service. They are called directly below, so the
    // test stops here if one is unset.
    ASSERT_TRUE(_interstitials.showScreen && _interstitials.forceHide && _interstitials.showNoAdsIcon);

    EXPECT_NO_THROW(_interstitials.forceHide()) << "nothing runs: nothing to hide";
    EXPECT_FALSE(_presenter->HasRun(HudScreenKind::Interstitial));

    _interstitials.showScreen(5, {"Coins", 30});
    // The second call comes before any step, while the first screen is still open. The step after
    // it lets the first run end.
    _interstitials.showScreen(3, {"Coins", 30});
    _loop.Step();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FALSE(made[0]->IsRunning()) << "the second announcement replaced the first screen";
    ASSERT_TRUE(made[1]->IsRunning());
    EXPECT_EQ(made[1]->Screen()->GetScreenOpenType(), ScreenOpenType::Auto);
    EXPECT_EQ(announced, (std::vector<std::pair<int, std::string>>{{5, "Coinsx30"}, {3, "Coinsx30"}}));

    _interstitials.forceHide();
    _loop.Step();
    EXPECT_FALSE(made[1]->IsRunning());
    // HasRun stays true after the hide, while it was false before the first announcement. It tells
    // that a run was started, not that one is going on, which is what IsRunning tells.
    EXPECT_TRUE(_presenter->HasRun(HudScreenKind::Interstitial)) << "the source is cancelled, not dropped";
}

TEST_F(HudStartWiringTest, TheNoAdsButtonFollowsTheServiceAndOpensThePromoAsDoesThePromoCallback) {
    MakeHud();
    std::vector<std::shared_ptr<Presenter>> promos;
    PerCall(HudScreenKind::InterstitialPromo, promos);
    RunHud();
    _interstitials.showNoAdsIcon(false);
    EXPECT_FALSE(Active(_parts.NoAds));
    _interstitials.showNoAdsIcon(true);
    ASSERT_TRUE(Active(_parts.NoAds));

    _driver.Click("NoAds");
    ASSERT_EQ(promos.size(), 1u);
    EXPECT_TRUE(promos[0]->IsRunning());
    ASSERT_TRUE(_interstitials.promo);
    // The callback takes the same route as the button: a per-call kind makes a second presenter,
    // and the first promo ends.
    _interstitials.promo();
    _loop.Step();
    ASSERT_EQ(promos.size(), 2u);
    EXPECT_FALSE(promos[0]->IsRunning());
    EXPECT_TRUE(promos[1]->IsRunning());
}

struct GoneRow {
    std::string name;
    bool destroyed;
};

std::ostream& operator<<(std::ostream& os, const GoneRow& row) { return os << row.name; }

class GonePresenterTable : public HudStartWiringTest, public ::testing::WithParamInterface<GoneRow> {};

TEST_P(GonePresenterTable, CallbacksTheServiceKeepsDoNothingOnceThePresenterIsDisposedOrGone) {
    MakeHud();
    int made = 0;
    _presenter->SetInterstitialFactory([&](int, const HudInterstitialReward&) {
        ++made;
        return std::make_shared<Presenter>(*_factory);
    });
    RunHud();
    // Both ends leave the service holding its callbacks. After reset the presenter no longer
    // exists, so a callback must find that out before it touches it; after Dispose the object is
    // there but must not act.
    if (GetParam().destroyed)
        _presenter.reset();
    else
        _presenter->Dispose();
    EXPECT_NO_THROW(_interstitials.showScreen(5, {"Coins", 1}));
    EXPECT_NO_THROW(_interstitials.forceHide());
    EXPECT_NO_THROW(_interstitials.showNoAdsIcon(false));
    EXPECT_NO_THROW(_interstitials.promo());
    // The button is still active because the showNoAdsIcon(false) call above had no effect. On a
    // live HUD the same call hides it.
    EXPECT_TRUE(Active(_parts.NoAds));
    EXPECT_EQ(made, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, GonePresenterTable,
                         ::testing::Values(GoneRow{"disposed", false}, GoneRow{"destroyed", true}),
                         [](const auto& info) { return info.param.name; });

struct LiveopsRow {
    std::string name;
    bool service;
    bool button;
    bool attached;
};

std::ostream& operator<<(std::ostream& os, const LiveopsRow& row) { return os << row.name; }

class LiveopsTable : public HudStartWiringTest, public ::testing::WithParamInterface<LiveopsRow> {};

TEST_P(LiveopsTable, TheInAppButtonIsAttachedAtRunAndDetachedAtDispose) {
    const LiveopsRow& row = GetParam();
    _withLiveops = row.service;
    // Only the screen gets the edited copy, and it does so before the run, when the button is
    // attached. _parts keeps its own pointer.
    if (!row.button) {
        GameplayScreen::Parts parts = _parts;
        parts.InAppOffer = nullptr;
        _screen->SetParts(parts);
    }
    RunHud();
    // Comparing whole lists also catches a second attach or detach of the same button. In the rows
    // without a service or a button both lists must stay empty.
    const std::vector<InAppButton*> expected = row.attached ? std::vector<InAppButton*>{_parts.InAppOffer} : std::vector<InAppButton*>{};
    EXPECT_EQ(_liveops.attached, expected);
    EXPECT_TRUE(_liveops.detached.empty());
    _presenter->Dispose();
    EXPECT_EQ(_liveops.detached, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveopsTable,
                         ::testing::Values(LiveopsRow{"service_and_button", true, true, true},
                                           LiveopsRow{"no_service", false, true, false},
                                           LiveopsRow{"no_button", true, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HudStartWiringTest, CombatPowerAndPauseFactoriesGetTheHudsActions) {
    const Core::Guid crystals = _consumables.Add("Crystals", HudConsumableType::Hard, 5);
    (void)crystals;
    MakeHud();
    std::function<void(ScreenOpenType)> openShop, openInventory;
    std::function<void()> promoCode;
    int combatPowerMade = 0;
    auto combatPower = std::make_shared<Presenter>(*_factory);
    auto pause = std::make_shared<Presenter>(*_factory);
    // The factory is given the HUD's open actions. They are moved into locals so that the test can
    // call them as the combat power screen would.
    _presenter->SetCombatPowerRequirementFactory([&](auto shop, auto inventory) {
        ++combatPowerMade;
        openShop = std::move(shop);
        openInventory = std::move(inventory);
        return combatPower;
    });
    _presenter->SetPauseFactory([&](auto promo) {
        promoCode = std::move(promo);
        return pause;
    });
    std::vector<ShopScreenParameters> sections;
    _presenter->SetShopScrollAction([&](ShopScreenParameters section) { sections.push_back(section); });
    std::vector<std::shared_ptr<Presenter>> rewardCodes;
    PerCall(HudScreenKind::RewardCode, rewardCodes);
    auto shop = Kept(HudScreenKind::Shop);
    auto inventory = Kept(HudScreenKind::Inventory);
    RunHud();
    // The factory is called once, during the run, and its result is stored under its kind, so
    // later calls use this same presenter.
    EXPECT_EQ(combatPowerMade, 1);
    EXPECT_EQ(_presenter->Presenter(HudScreenKind::CombatPowerRequirement), combatPower);

    _presenter->ShowCombatPowerRequirementScreen(ScreenOpenType::Auto);
    EXPECT_TRUE(combatPower->IsRunning());
    openShop(ScreenOpenType::Auto);
    openInventory(ScreenOpenType::RequiredClick);
    EXPECT_TRUE(shop->IsRunning());
    // Opening the shop through this action scrolls it once, with the section None.
    EXPECT_EQ(sections, (std::vector<ShopScreenParameters>{ShopScreenParameters::None}));
    EXPECT_TRUE(inventory->IsRunning());
    EXPECT_EQ(inventory->Screen()->GetScreenOpenType(), ScreenOpenType::RequiredClick);

    _driver.Click("Pause");
    ASSERT_TRUE(pause->IsRunning());
    promoCode();
    // The promo-code action has two effects, closing the pause screen and opening the reward code
    // screen. The steps give both time to finish.
    _loop.Step(3);
    EXPECT_FALSE(pause->IsRunning()) << "the promo-code action closes the pause screen";
    ASSERT_EQ(rewardCodes.size(), 1u);
    EXPECT_TRUE(rewardCodes[0]->IsRunning());
    EXPECT_EQ(rewardCodes[0]->Screen()->GetScreenOpenType(), ScreenOpenType::Auto);
}

TEST_F(HudStartWiringTest, AHandedInCombatPowerPresenterIsNotReplaced) {
    MakeHud();
    // Handed in before the run, so the run finds the kind already filled and must leave the
    // factory uncalled.
    auto handed = Kept(HudScreenKind::CombatPowerRequirement);
    int made = 0;
    _presenter->SetCombatPowerRequirementFactory([&](auto, auto) {
        ++made;
        return std::make_shared<Presenter>(*_factory);
    });
    RunHud();
    EXPECT_EQ(made, 0);
    EXPECT_EQ(_presenter->Presenter(HudScreenKind::CombatPowerRequirement), handed);
}

TEST_F(HudStartWiringTest, TheAdOfferCycleRunsOnTheHudTokenUntilDisposeAndTheButtonOpensTheOffer) {
    MakeHud();
    AdOfferButton* cycled = nullptr;
    int frames = 0;
    bool cancelled = false;
    // The loop ends only through its token: a cancelled Yield throws, and the catch records it.
    // The coroutine writes to locals of this test, so the Dispose below also ends it before they
    // go out of scope.
    _presenter->SetAdOfferWork([&](AdOfferButton& button, Engine::CancellationToken ct) -> Engine::Task<> {
        cycled = &button;
        try {
            while (true) {
                co_await Engine::Yield(ct);
                ++frames;
            }
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        }
    });
    auto offer = Kept(HudScreenKind::AdOffer);
    RunHud();
    _loop.Step(3);
    EXPECT_EQ(cycled, _parts.AdOffer);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(Active(_adOfferTimer));
    _driver.Click("AdOffer");
    EXPECT_TRUE(offer->IsRunning());

    _presenter->Dispose();
    // Dispose cancels the token, and this step gives the waiting coroutine its turn to see the
    // cancellation.
    _loop.Step();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(offer->IsRunning());
}

} // namespace
} // namespace Tarnvale::Gameplay::Hud::HudTesting
