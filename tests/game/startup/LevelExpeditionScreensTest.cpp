/*
 * Boots the shipped camp headless and drives the Mines' selection, list and requirement screens
 * from the HUD presenter down to their buttons, checking what they show, when they open and close,
 * and what entering costs. Each test calls Boot first, because it fills the pointers the helpers
 * use; a screen is then opened through the HUD and frames are stepped until it reports running. A
 * ledger subscription made in Boot records the source of each change, so a test can tell an entry
 * fee from amounts it set itself.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/IStreamingAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/ui/ExpeditionHudScreens.h"
#include "game/expeditions/ui/ExpeditionsPanelView.h"
#include "game/player/input/PlayerInputService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionState;
using Gameplay::Expeditions::Ui::ExpeditionHudScreens;
using Gameplay::Ui::ScreenOpenType;

/// The shipped configs, with the Mines' first expedition needing no combat power when asked.
std::shared_ptr<Engine::IStreamingAssets> ExpeditionConfigs(bool noCombatPower, bool repeatedKey = false) {
    return std::make_shared<EditedShippedConfigs>([noCombatPower, repeatedKey](nlohmann::json& configs) {
        // Indexing a missing key of a mutable JSON object would insert it, so configs without the
        // Mines section are left alone rather than given a made-up one.
        if (noCombatPower && configs.contains("Expeditions_Mines"))
            configs["Expeditions_Mines"]["Expeditions"][0]["CombatPower"] = 0;
        if (repeatedKey && configs.contains("Expeditions_Mines"))
            configs["Expeditions_Mines"]["Expeditions"][1]["LocalizedKey"] = "Mines_1";
    });
}

/// The shipped camp booted headless, its expedition screens opened through the HUD's openers.
class LevelExpeditionScreensTest : public ::testing::Test {
protected:
    void Boot(bool noCombatPower, bool repeatedKey = false) {
        _run.Start({}, ExpeditionConfigs(noCombatPower, repeatedKey));
        ASSERT_TRUE(_run.RunUntilStarted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        // The raw pointers own nothing and rely on the level container keeping these services
        // alive, so they serve for the camp level; once an expedition has loaded, go through _run
        // instead.
        _hud = _level->Resolve<Gameplay::Hud::GameplayScreenPresenter>().get();
        _screens = _level->Resolve<ExpeditionHudScreens>().get();
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _changes = _ledger->OnConsumablesChangeAmountAsObservable().Subscribe(
            [this](const Consumables::ConsumablesChangeAmount& change) {
                // Name and type are joined, as in "EnterExpedition/Expedition"; the amounts Hold
                // sets arrive as "Test/Test" and so stay out of EnterSources.
                _sources.push_back(change.Source.Name() + "/" + change.Source.Type());
            });
    }
    void TearDown() override {
        // The callback writes into _sources, which is destroyed before _changes and _run, so the
        // subscription is cut here first. It is still null when Boot stopped at an assertion.
        if (_changes)
            _changes->Dispose();
    }
    // Sets an exact amount by sending the ledger the difference: with 3 Fuel held, Hold("Fuel", 7)
    // adds 4, and with 9 held it takes 2.
    void Hold(const std::string& name, int amount) {
        int now = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), now);
        _ledger->ChangeAmount(name, amount - now, Consumables::TransactionSource("Test", "Test"));
    }
    int Amount(const std::string& name) {
        int now = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), now);
        return now;
    }
    // May be null, which ListRunning tests for before asking anything of it.
    auto* List() { return _screens->Selection()->ExpeditionsScreenPresenter(); }
    bool ListRunning() { return List() && List()->IsRunning(); }
    // Waits for both screens: the selection opens the list by itself here, and the rows are read
    // only once it runs.
    void OpenMines() {
        _hud->RunExpeditionsSelectionScreen(ScreenOpenType::RequiredClick, nullptr, "Mines");
        ASSERT_TRUE(_run.RunUntil([&] { return _screens->Selection()->IsRunning() && ListRunning(); }, 10));
    }
    // Counts ledger changes, not units: a fee of 5 Fuel and 50 Coins gives 2.
    int EnterSources() const { return static_cast<int>(std::count(_sources.begin(), _sources.end(), "EnterExpedition/Expedition")); }

    // Declared before _run, which is built on its path, so the folder also outlives the harness.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    Engine::DiContainer* _level = nullptr;
    Gameplay::Hud::GameplayScreenPresenter* _hud = nullptr;
    ExpeditionHudScreens* _screens = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    std::shared_ptr<Engine::IDisposable> _changes;
    std::vector<std::string> _sources;
};

TEST_F(LevelExpeditionScreensTest, TheMinesSelectionShowsItsTileAndOpensItsListAtTheFirstRow) {
    Boot(false);
    OpenMines();
    const auto& tiles = _screens->Selection()->SelectionPanels();
    ASSERT_EQ(tiles.size(), 1u) << "the Mines group has one entry";
    EXPECT_EQ(tiles[0]->State(), ExpeditionState::Unlocked);
    EXPECT_EQ(tiles[0]->Amount(), 0);
    EXPECT_EQ(tiles[0]->Max(), 2);

    const auto& rows = List()->ExpeditionsPanelPresenters();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->ShownState(), ExpeditionState::Unlocked);
    EXPECT_EQ(rows[1]->ShownState(), ExpeditionState::Locked);
    auto* list = List()->Screen();
    // The screen splits the two rows by kind, one plain and one boss, while the presenters keep
    // both in a single list.
    EXPECT_EQ(list->Panels().size(), 1u);
    EXPECT_EQ(list->BossPanels().size(), 1u) << "the Cavern is a boss row";
    EXPECT_EQ(List()->FocusIndex(), 0);
    int counters = 0;
    for (auto* slot : list->ConsumablePanels())
        counters += slot->GetGameObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(counters, 3) << "Fuel, Metal and the combat power";
    ASSERT_TRUE(_run.RunUntil([&] { return rows[0]->View().IsHighlighting(); }, 20)) << "the first row is highlighted";
    // The Tunnels' quest: creatures, chests, the Compass, Metal to gather and a survivor, each with its
    // own label (the finds and resources used to borrow the chests').
    std::vector<std::string> labels;
    Engine::Transform* quest = rows[0]->View().GetTransform()->Find("Quest");
    ASSERT_NE(quest, nullptr);
    // Inactive slots are passed over, and the sort below frees the comparison from the order of
    // the children.
    for (int i = 0; i < quest->ChildCount(); ++i)
        if (Engine::Transform* slot = quest->GetChild(i); slot->GetGameObject()->ActiveSelf())
            if (Engine::Transform* label = slot->Find("Description"))
                labels.push_back(label->GetGameObject()->GetComponent<Engine::Text>()->GetText());
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Collect the finds", "Defeat the creatures", "Gather resources", "Open the chests",
                                                "Rescue the survivors"}));

    // Only the selection is told to stop; the two steps give it time to bring the list down with
    // it.
    _hud->ForceStopExpeditionSelectionScreen();
    _run.Step(2);
    EXPECT_FALSE(_screens->Selection()->IsRunning());
    EXPECT_FALSE(ListRunning()) << "stopping the selection stops the list";
}

TEST_F(LevelExpeditionScreensTest, TheFirstRowsEnterTakesThePriceAndLoadsTheMines) {
    Boot(true);
    // Both amounts exceed the fee, so the remainders can be checked: 7 - 5 = 2 Fuel and 60 - 50 =
    // 10 Coins. Boot(true) has set the needed combat power to 0, so it cannot hold the entry back.
    Hold("Fuel", 7);
    Hold("Coins", 60);
    OpenMines();
    auto* enter = List()->ExpeditionsPanelPresenters()[0]->View().EnterButton();
    ASSERT_TRUE(enter->GetGameObject()->ActiveInHierarchy());
    enter->InvokeClick();
    // No frame is stepped after the click: the payment and the closing of the selection must
    // happen inside it, while the scene load below takes frames.
    EXPECT_EQ(EnterSources(), 2) << "Fuel and the one-time Coins";
    EXPECT_EQ(Amount("Fuel"), 2);
    EXPECT_EQ(Amount("Coins"), 10);
    EXPECT_FALSE(_screens->Selection()->IsRunning());
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Mines" && _run.LevelContainer(); }, 600));
}

TEST_F(LevelExpeditionScreensTest, TooLittleFuelTakesNothing) {
    Boot(true);
    // One Fuel is under the fee of 5 while 60 Coins would cover their 50, so unchanged Coins show
    // that nothing is paid in part.
    Hold("Fuel", 1);
    Hold("Coins", 60);
    OpenMines();
    List()->ExpeditionsPanelPresenters()[0]->View().EnterButton()->InvokeClick();
    _run.Step(5);
    EXPECT_EQ(EnterSources(), 0);
    EXPECT_EQ(Amount("Fuel"), 1);
    EXPECT_EQ(Amount("Coins"), 60);
    EXPECT_TRUE(ListRunning());
    EXPECT_EQ(_run.SceneName(), "Level_1");
}

TEST_F(LevelExpeditionScreensTest, TheRequirementScreenListsTheGroupsNeedsAndItsButtonCloses) {
    Boot(false);
    auto expeditions = _level->Resolve<Gameplay::Expeditions::ExpeditionsService>();
    _hud->RunExpeditionsRequirementScreen(ScreenOpenType::Auto, "Mines");
    ASSERT_TRUE(_run.RunUntil([&] { return _screens->Requirement()->IsRunning(); }, 10));
    auto* screen = _screens->Requirement()->Screen();
    // The expected count comes from the service, so a change to the shipped requirements does not
    // break the check.
    EXPECT_EQ(screen->Items().size(), expeditions->RequirementIds("Mines").size());
    screen->MainButton()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(_screens->Requirement()->IsRunning());
}

TEST_F(LevelExpeditionScreensTest, APickupOpensItsRowAndALaterPlainOpeningForgetsIt) {
    Boot(false);
    const auto& data = _ledger->Data();
    _hud->RunExpeditionsSelectionScreen(ScreenOpenType::Auto, data.GetData("Compass")->Id().get(), "Mines");
    ASSERT_TRUE(_run.RunUntil([&] { return ListRunning(); }, 10));
    EXPECT_EQ(List()->FocusIndex(), 0) << "the Tunnels list the Compass";
    EXPECT_TRUE(_screens->Selection()->PickupName().empty()) << "the match consumes the pickup";

    // Asked for while the Compass opening still runs, so it covers both the closing of the old
    // screen and a pickup that no row matches.
    _hud->RunExpeditionsSelectionScreen(ScreenOpenType::Auto, data.GetData("Wood")->Id().get(), "Mines");
    _run.Step(2);
    EXPECT_FALSE(_screens->Selection()->IsRunning()) << "no expedition lists Wood: the old screen closed, none opens";
    // Wood matched no row, so no match consumed its name; a name kept from that attempt would show
    // up here.
    _hud->RunExpeditionsSelectionScreen(ScreenOpenType::RequiredClick, nullptr, "Mines");
    ASSERT_TRUE(_run.RunUntil([&] { return ListRunning(); }, 10));
    EXPECT_TRUE(_screens->Selection()->PickupName().empty()) << "a plain opening looks for no earlier pickup";
    EXPECT_EQ(List()->FocusIndex(), 0);
}

TEST_F(LevelExpeditionScreensTest, UnderCheatNothingOpensByItselfAndTheTileOpensItsEntry) {
    Boot(false);
    auto input = _level->Resolve<Gameplay::Player::PlayerInputService>();
    _hud->RunExpeditionsSelectionScreen(ScreenOpenType::Cheat, nullptr, "Mines");
    ASSERT_TRUE(_run.RunUntil([&] { return _screens->Selection()->IsRunning(); }, 10));
    // Further steps in which a list that opened late would be caught.
    _run.Step(2);
    EXPECT_FALSE(ListRunning());
    EXPECT_TRUE(input->IsBlocked());
    _screens->Selection()->SelectionPanels()[0]->Button()->InvokeClick();
    ASSERT_TRUE(_run.RunUntil([&] { return ListRunning(); }, 10));
    EXPECT_EQ(List()->FocusIndex(), -1) << "no scroll or highlight under Cheat";
    // The same row is Locked in an ordinary opening with the same configs.
    EXPECT_EQ(List()->ExpeditionsPanelPresenters()[1]->ShownState(), ExpeditionState::Unlocked);

    // Closed from the inside out: closing the list leaves the selection running, and input is
    // checked as free once the selection has closed too.
    List()->Screen()->CloseButton()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(ListRunning());
    EXPECT_TRUE(_screens->Selection()->IsRunning());
    _screens->Selection()->Screen()->CloseButton()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(_screens->Selection()->IsRunning());
    EXPECT_FALSE(input->IsBlocked());
}

TEST_F(LevelExpeditionScreensTest, ATileClickBeforeTheGaragesUnlockDoesNothing) {
    Boot(false);
    OpenMines();
    // Stopping just the list leaves the selection and its tile in place, so the click below tests
    // the tile's own path and not the automatic opening.
    List()->Stop();
    _run.Step(2);
    ASSERT_FALSE(ListRunning());
    _screens->Selection()->SelectionPanels()[0]->Button()->InvokeClick();
    _run.Step(2);
    EXPECT_FALSE(ListRunning()) << "the Garage is not Unlocked at the start of the camp";
}

TEST_F(LevelExpeditionScreensTest, TwoRowsOfOneLocalizedKeyKeepTheirOwnAdvertIds) {
    Boot(false, true);
    OpenMines();
    const auto& rows = List()->ExpeditionsPanelPresenters();
    ASSERT_EQ(rows.size(), 2u);
    // An id derived from the localized key alone would make these two equal.
    EXPECT_NE(rows[0]->AdRuntimeId().GetGuid(), rows[1]->AdRuntimeId().GetGuid());
}

TEST_F(LevelExpeditionScreensTest, TheRequirementScreenClosesTheSameWayByEachOfItsButtons) {
    Boot(false);
    // The passes share one booted level, so each needs the screen closed by the pass before it.
    for (const char* way : {"main", "background", "close"}) {
        SCOPED_TRACE(way);
        _hud->RunExpeditionsRequirementScreen(ScreenOpenType::Auto, "Mines");
        ASSERT_TRUE(_run.RunUntil([&] { return _screens->Requirement()->IsRunning(); }, 10));
        std::vector<std::string> actions;
        // The callback refers to this pass's own vector and must be disposed before the pass ends.
        // Only EXPECTs stand in between, since a failing ASSERT would return past the Dispose.
        auto sub = _screens->Requirement()->OnActionAsObservable().Subscribe(
            [&](const Gameplay::Ui::ScreenActionInfo& info) { actions.push_back(info.ActionName()); });
        auto* screen = _screens->Requirement()->Screen();
        Engine::Button* button = std::string(way) == "main"         ? screen->MainButton()
                                 : std::string(way) == "background" ? screen->BackgroundButton()
                                                                    : screen->CloseButton();
        button->InvokeClick();
        _run.Step(2);
        EXPECT_FALSE(_screens->Requirement()->IsRunning());
        // One entry exactly: a button that reported its close twice would fail too.
        EXPECT_EQ(actions, std::vector<std::string>{"close"});
        sub->Dispose();
    }
}

} // namespace
} // namespace Tarnvale::Testing
