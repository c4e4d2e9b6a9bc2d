/*
 * Checks how plots in a fully booted level are paid for, counted down and unlocked, and that a
 * running unlock survives a restart. The fixture boots the level, stops the guidance and keeps the
 * sawmill plot with its view; World reaches the other objects by path. The sawmill plot goes from
 * Idle through Progress and Claim to Unlocked: payment moves from the ledger into the plot's
 * amounts through the popup's rows, and time is spent by stepping frames. The restart test runs
 * two harnesses in turn over one save folder and one fake clock.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/async/Cancellation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/buildings/ui/UnlockBuildingScreen.h"
#include "game/buildings/ui/UnlockConsumablesAmountPanel.h"
#include "game/buildings/ui/UnlockConsumablesPopupPanel.h"
#include "game/buildings/ui/UnlockProgressPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingView.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/catalogue/BuildingPersistentComponents.h"
#include "game/player/input/PlayerInputService.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::UnlockBuildingFlow;
using Gameplay::Buildings::UnlockBuildingStates;
using Gameplay::Buildings::UnlockBuildingView;

/// The shipped Level_1 booted headless, with its SawmillPlot at hand.
class LevelUnlockBuildingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _run.Start();
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        ASSERT_TRUE(_run.StopGuidance());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        Engine::GameObject* root = nullptr;
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (!root)
                root = scene->Find("Level_1/World/SawmillPlot");
        ASSERT_NE(root, nullptr);
        _plot = root->GetComponent<UnlockBuildingFlow>();
        _view = root->GetComponent<UnlockBuildingView>();
        ASSERT_NE(_plot, nullptr);
        ASSERT_TRUE(_plot->IsInited()) << "the level's registry initialised the plot";
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
    }

    // Looks in the plot's own scene, so it needs _plot from SetUp; the path is relative to the
    // level's World object.
    Engine::GameObject* World(const std::string& path) const {
        return _plot->GetGameObject()->GetScene()->Find("Level_1/World/" + path);
    }
    // Scans the recorded notification calls, so a reminder sent earlier in the run counts too.
    bool Reminded(const std::string& title) {
        for (const auto& line : _run.SdkLines("notifications"))
            if (line["call"] == "SendNotification" && line["args"]["title"] == title)
                return true;
        return false;
    }
    bool Called(const std::string& prefix) {
        const auto& calls = _run.Calls().Calls();
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    UnlockBuildingFlow* _plot = nullptr;
    UnlockBuildingView* _view = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
};

TEST_F(LevelUnlockBuildingsTest, TheSawmillPlotIsPaidByItsRowButtonCountsDownAndItsClaimShowsTheSawmill) {
    EXPECT_EQ(_plot->GetState(), UnlockBuildingStates::Idle);
    EXPECT_FALSE(World("Sawmill")->ActiveSelf()) << "locked: the scaffolding stands in its place";
    EXPECT_TRUE(World("SawmillPlot/Scaffolding")->ActiveSelf());
    // 7 Wood against a price of 5: the plot takes 5 and 2 stay in the ledger.
    _ledger->ChangeAmount("Wood", 7, Consumables::TransactionSource("Test", "Test"));

    ASSERT_NE(_view, nullptr);
    _view->ShowPopup();
    ASSERT_TRUE(_run.RunUntil([&] { return _view->IsPopupShown(); }, 60));
    auto* rows = _view->Screen()->ConsumablesPanel();
    ASSERT_NE(rows, nullptr);
    ASSERT_FALSE(rows->GetConsumablePanels().empty());
    Engine::Button* use = rows->GetConsumablePanels()[0]->UseButton();
    ASSERT_NE(use, nullptr);
    ASSERT_TRUE(use->GetGameObject()->ActiveInHierarchy()) << "wood is owned: the use button is on";
    use->InvokeClick();

    ASSERT_TRUE(_run.RunUntil([&] { return _plot->GetState() == UnlockBuildingStates::Progress; }, 120))
        << "a one-row price moves on by itself";
    EXPECT_EQ(_plot->Consumables()->Amounts, std::vector<int>{5});
    int wood = -1;
    _ledger->TryGetAmount(*_ledger->Data().GetData("Wood")->Id(), wood);
    EXPECT_EQ(wood, 2);
    EXPECT_TRUE(Reminded("The sawmill is built")) << "the unlock reminder";

    // 31 s of steps cover the 30 s countdown; the restart test sees the same length as 10 s away
    // plus 20 s left.
    ASSERT_TRUE(_run.RunUntil([&] { return _plot->GetState() == UnlockBuildingStates::Claim; }, 31 * 60));
    _view->HidePopup(); // the player walks away: a Claim popup stays
    ASSERT_TRUE(_view->IsPopupShown());
    auto* claim = _view->Screen()->ClaimPanel();
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(claim->ClaimButton()->GetGameObject()->ActiveSelf()) << "nobody stands at the plot";
    EXPECT_NE(_view->Indicator(), nullptr) << "the Claim indicator points at the plot";

    _plot->SetState(UnlockBuildingStates::Unlocked); // what the claim button does
    EXPECT_EQ(_view->Indicator(), nullptr);
    auto input = _level->Resolve<Gameplay::Player::PlayerInputService>();
    // The block and the removal of the indicator are seen without a step in between, while the
    // building appears and the block lifts some frames later.
    EXPECT_TRUE(input->IsBlocked()) << "the unlock holds the player";
    ASSERT_TRUE(_run.RunUntil([&] { return World("Sawmill")->ActiveSelf(); }, 600));
    EXPECT_FALSE(World("SawmillPlot/Scaffolding")->ActiveSelf());
    ASSERT_TRUE(_run.RunUntil([&] { return !input->IsBlocked(); }, 600));
}

// The frame is authored for three price rows; the sawmill's one row must not leave two rows' hole.
TEST_F(LevelUnlockBuildingsTest, TheUnlockPopupFitsTheOneRowItShows) {
    _view->ShowPopup();
    ASSERT_TRUE(_run.RunUntil([&] { return _view->IsPopupShown(); }, 60));
    auto* rows = _view->Screen()->ConsumablesPanel();
    const auto& panels = rows->GetConsumablePanels();
    // Three row objects exist for a price of one row; a spare one is inactive but still has a
    // position to measure.
    ASSERT_EQ(panels.size(), 3u);
    ASSERT_EQ(_plot->Config().UnlockPrice.size(), 1u);
    ASSERT_TRUE(panels[0]->GetGameObject()->ActiveSelf());
    ASSERT_FALSE(panels[2]->GetGameObject()->ActiveSelf());
    auto rect = [](Engine::Component* c) { return dynamic_cast<Engine::RectTransform*>(c->GetTransform()); };
    // frame is the height of the popup, aboveFirst the gap from the panel's top edge to the top of
    // the first row, belowLast the gap from the bottom of the given row to the panel's bottom
    // edge. The halves of SizeDelta are right for rows anchored at a point with a centred pivot.
    struct Fit {
        float frame, aboveFirst, belowLast;
    };
    auto measure = [&](Engine::Component* last) {
        const Engine::Rect area = rect(rows)->GetRect();
        const auto* first = rect(panels[0]);
        const auto* bottom = rect(last);
        return Fit{rect(_view->Screen())->SizeDelta().y,
                   area.y + area.height - (first->AnchoredPosition().y + first->SizeDelta().y / 2),
                   bottom->AnchoredPosition().y - bottom->SizeDelta().y / 2 - area.y};
    };
    // Taken before Hide. The second row lies lower, so the difference is positive; with a pitch of
    // 80, say, the frame showing one row has to be 160 lower than the authored one.
    const float pitch = rect(panels[0])->AnchoredPosition().y - rect(panels[1])->AnchoredPosition().y;
    const Fit shown = measure(panels[0]);
    rows->Hide(); // as the countdown does: the frame goes back as authored
    // After Hide the same measure runs against the third row, as that is the lowest one in the
    // authored layout.
    const Fit authored = measure(panels[2]);
    EXPECT_FLOAT_EQ(shown.frame, authored.frame - 2 * pitch) << "two rows' room less";
    EXPECT_FLOAT_EQ(shown.aboveFirst, authored.aboveFirst) << "the row stays under the title";
    EXPECT_FLOAT_EQ(shown.belowLast, authored.belowLast) << "no hole below the row";
}

// One press of the Wood row: brought and owned are the start, flights is how many icons land with
// a unit apiece, and rest is what is added in one go afterwards.
struct PayInCase {
    std::string name;
    int brought; // already brought of the trade post's Wood 15
    int owned;
    int flights;
    int rest;
};

class LevelPayIn : public LevelUnlockBuildingsTest, public ::testing::WithParamInterface<PayInCase> {};

// Samples the amount at three moments of one press: before the first landing, after the last one,
// and once the rest is in.
TEST_P(LevelPayIn, IconsBringAUnitEachAndTheRestFollowsAfterTheLastLands) {
    const auto& c = GetParam();
    Engine::GameObject* post = World("TradePostPlot");
    auto* flow = post->GetComponent<UnlockBuildingFlow>();
    auto* view = post->GetComponent<UnlockBuildingView>();
    flow->Consumables()->Amounts[0] = c.brought;
    if (c.owned > 0)
        _ledger->ChangeAmount("Wood", c.owned, Consumables::TransactionSource("Test", "Test"));
    view->ShowPopup();
    ASSERT_TRUE(_run.RunUntil([&] { return view->IsPopupShown(); }, 60));

    // The row's work is called directly and not by a click, which gives a task whose completion
    // can be checked.
    auto press = view->UseButtonWorkAsync(0, Engine::CancellationToken{});
    auto ignored = view->UseButtonWorkAsync(0, Engine::CancellationToken{});
    EXPECT_TRUE(ignored.IsCompleted()) << "a second press of a running row is ignored";
    _run.Step(static_cast<int>(0.2f * 60)); // before the first flight lands
    EXPECT_EQ(flow->Consumables()->Amounts[0], c.brought);
    // 12 steps have run and 0.32 * 60 = 19.2 is cut to 19, so this stops at step 31, about 0.517
    // s.
    _run.Step(static_cast<int>(0.32f * 60)); // 0.52 s: every flight has landed, the rest not yet
    EXPECT_EQ(flow->Consumables()->Amounts[0], c.brought + c.flights);
    EXPECT_FALSE(press.IsCompleted());
    // 3.6 is cut to 3 and one is added: 4 more steps make 35, about 0.583 s.
    _run.Step(static_cast<int>(0.06f * 60) + 1); // past 0.55 s
    EXPECT_TRUE(press.IsCompleted());
    EXPECT_EQ(flow->Consumables()->Amounts[0], c.brought + c.flights + c.rest);
    int wood = -1;
    _ledger->TryGetAmount(*_ledger->Data().GetData("Wood")->Id(), wood);
    EXPECT_EQ(wood, c.owned - c.flights - c.rest);
    EXPECT_EQ(flow->GetState(), UnlockBuildingStates::Idle) << "two rows wait for the complete button";
}

// First case: 15 - 5 = 10 are missing and 3 owned, so 3 fly with no rest, and the amount ends at 8
// with 0 Wood left. Second case: 15 - 7 = 8 are missing and 12 owned, so 5 fly and 3 follow; the
// amount goes 7, 12, 15 and 4 Wood stay.
INSTANTIATE_TEST_SUITE_P(Table, LevelPayIn,
                         ::testing::Values(PayInCase{"three_owned_ten_left", 5, 3, 3, 0},
                                           PayInCase{"twelve_owned_eight_left", 7, 12, 5, 3}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelUnlockBuildingsTest, APressWithNothingOwnedFliesNothingAndRefreshesAfterAShortPause) {
    Engine::GameObject* post = World("TradePostPlot");
    auto* flow = post->GetComponent<UnlockBuildingFlow>();
    auto* view = post->GetComponent<UnlockBuildingView>();
    view->ShowPopup();
    ASSERT_TRUE(_run.RunUntil([&] { return view->IsPopupShown(); }, 60));
    auto press = view->UseButtonWorkAsync(0, Engine::CancellationToken{});
    EXPECT_FALSE(press.IsCompleted());
    // 0.05 * 60 + 1 = 4 steps, about 0.067 s, just past the pause.
    _run.Step(static_cast<int>(0.05f * 60) + 1);
    EXPECT_TRUE(press.IsCompleted()) << "0.05 s later";
    EXPECT_EQ(flow->Consumables()->Amounts, (std::vector<int>{0, 0}));
    EXPECT_EQ(flow->GetState(), UnlockBuildingStates::Idle);
}

TEST_F(LevelUnlockBuildingsTest, TheFallenLogTakesTheAxeFromLevelTwoCracksAndUnlocksWhenItBreaks) {
    Engine::GameObject* log = World("FallenLog");
    auto* target = log->GetComponent<Gameplay::Combat::WeaponAttackTarget>();
    auto* flow = log->GetComponent<UnlockBuildingFlow>();
    auto* health = log->GetComponent<Gameplay::Combat::Health>();
    ASSERT_NE(target, nullptr) << "the log can be hit";
    ASSERT_NE(health, nullptr);
    ASSERT_NE(target->WeaponTypeIds(), nullptr);
    EXPECT_EQ(target->WeaponTypeIds()->size(), 1u) << "the blades";
    // The argument is a weapon level: 1 is refused, 2 accepted.
    EXPECT_FALSE(target->CanDamage(1));
    EXPECT_TRUE(target->CanDamage(2));
    EXPECT_EQ(health->MaxHealth(), 80.0f);
    EXPECT_TRUE(health->WithPersistence()) << "a broken log stays broken";
    EXPECT_TRUE(World("FallenLog/View/State_4")->ActiveSelf()) << "whole across the road";

    // 80 - 50 = 30 health is left, under half of 80, so State_2 shows; a further 30 brings it to 0
    // and breaks the log.
    target->HitFromLevel(*flow, 50.0f);
    EXPECT_TRUE(World("FallenLog/View/State_2")->ActiveSelf()) << "cut deep below half";
    EXPECT_EQ(flow->GetState(), UnlockBuildingStates::Idle);

    target->HitFromLevel(*flow, 30.0f);
    EXPECT_EQ(flow->GetState(), UnlockBuildingStates::Unlocked);
    EXPECT_TRUE(World("FallenLog/View/State_0")->ActiveSelf()) << "the halves rolled aside";
    EXPECT_FALSE(target->CanHit());
    auto input = _level->Resolve<Gameplay::Player::PlayerInputService>();
    EXPECT_TRUE(input->IsBlocked()) << "the unlock's burst holds the player";
    ASSERT_TRUE(_run.RunUntil([&] { return !input->IsBlocked(); }, 120));
}

TEST_F(LevelUnlockBuildingsTest, TheCampfiresFlameFlickersOnceItIsLitAndNotBefore) {
    Engine::GameObject* campfire = World("Campfire");
    auto* flow = campfire->GetComponent<UnlockBuildingFlow>();
    auto* animator = campfire->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Engine::Transform* fire = World("Campfire/Fire")->GetTransform();
    // Steps the given number of frames and returns the highest minus the lowest vertical scale
    // seen, counting the value before the first step; a still flame gives 0.
    auto spread = [&](int frames) {
        float low = fire->LocalScale().y, high = low;
        for (int i = 0; i < frames; ++i) {
            _run.Step();
            low = std::min(low, fire->LocalScale().y);
            high = std::max(high, fire->LocalScale().y);
        }
        return high - low;
    };
    EXPECT_FLOAT_EQ(spread(60), 0.0f) << "unlit, nothing moves";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    flow->SetState(UnlockBuildingStates::Unlocked); // what its popup's button does: it asks no price
    ASSERT_TRUE(_run.RunUntil([&] { return World("Campfire/Fire")->ActiveSelf(); }, 120));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Work"));
    EXPECT_GT(spread(60), 0.2f) << "the lit flame rises and falls";
}

// Waits for a harness that has already been started and finds its sawmill plot. Null means that
// the startup did not complete or the plot is missing. It stands outside the fixture because the
// restart test runs two harnesses of its own.
UnlockBuildingFlow* SawmillPlot(StartupHarness& run) {
    if (!run.RunUntilStarted() || !run.Startup().IsCompleted())
        return nullptr;
    for (Engine::Scene* scene : run.Scenes().LoadedScenes())
        if (Engine::GameObject* root = scene->Find("Level_1/World/SawmillPlot"))
            return root->GetComponent<UnlockBuildingFlow>();
    return nullptr;
}

TEST(LevelUnlockBuildingsSave, TheBroughtRowAndTheRunningCountdownAreThereAfterARestart) {
    TempDir data;
    // One clock is shared by both runs, so the time passed between them is what the test adds.
    auto clock = std::make_shared<Engine::FakeUtcClock>();
    {
        // The scope ends the first run, which has to finish writing before the save is read and
        // the second run opens the same folder.
        StartupHarness run(data.Path());
        run.Start({}, nullptr, clock);
        UnlockBuildingFlow* plot = SawmillPlot(run);
        ASSERT_NE(plot, nullptr);
        auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
        ledger->ChangeAmount("Wood", 5, Consumables::TransactionSource("Test", "Test"));
        auto* view = plot->GetGameObject()->GetComponent<UnlockBuildingView>();
        view->ShowPopup();
        ASSERT_TRUE(run.RunUntil([&] { return view->IsPopupShown(); }, 60));
        view->Screen()->ConsumablesPanel()->GetConsumablePanels()[0]->UseButton()->InvokeClick();
        ASSERT_TRUE(run.RunUntil([&] { return plot->GetState() == UnlockBuildingStates::Progress; }, 120));
        // Put away as a phone would: the storages save and the run's end waits for the writes.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    std::ifstream file(data.Path() / "save_levels_1_WorldObject.json");
    ASSERT_TRUE(file) << "the level's WorldObject save file";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("3f6a1c0e"), std::string::npos) << "under the plot's id: " << text.str();

    clock->Advance(std::chrono::seconds(10)); // away for 10 s
    StartupHarness again(data.Path());
    again.Start({}, nullptr, clock);
    UnlockBuildingFlow* plot = SawmillPlot(again);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetState(), UnlockBuildingStates::Progress);
    EXPECT_EQ(plot->Consumables()->Amounts, std::vector<int>{5});
    // Right after loading the time left may not be worked out yet, so the test waits for a
    // positive value before comparing.
    ASSERT_TRUE(again.RunUntil([&] { return plot->TimeLeft().Value() > 0; }, 10));
    // 30 s in total less the 10 s away gives 20; the margin of 0.5 takes up the frames spent on
    // either side.
    EXPECT_NEAR(plot->TimeLeft().Value(), 20.0, 0.5) << "the time away counts";
}

} // namespace
} // namespace Tarnvale::Testing
