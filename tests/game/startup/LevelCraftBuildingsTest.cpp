/*
 * Drives the craft buildings of the booted game, the Sawmill and the fuel pumps, from idle through
 * work to done, and checks the popup, ledger, toasts, indicator and save on the way. The fixture's
 * Boot must come first: it starts the harness, unlocks a plot and fills the pointers that Enter,
 * Leave, Give and Amount use. A test then enters the zone, presses the real UI buttons and steps
 * the harness so that queued work can run. Two plain tests build their own harness instead, one to
 * restart on the same save folder and one to change levels.
 */
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/di/IInstaller.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/buildings/SpeedUpScreen.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/CraftBuildingView.h"
#include "game/buildings/craft/GasBuildingView.h"
#include "game/buildings/craft/ISimpleGetAgent.h"
#include "game/buildings/craft/ISimpleGetScreenRunner.h"
#include "game/buildings/craft/ui/CraftBuildingScreen.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"
#include "game/buildings/craft/ui/GasBuildingScreen.h"
#include "game/buildings/craft/ui/GasPopupWorkPanel.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerInteraction.h"
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::CraftBuildingFlow;
using CraftBuildingState = Gameplay::Buildings::CraftBuildingStates;
using Gameplay::Buildings::CraftBuildingView;
using Gameplay::Buildings::GasBuildingView;
using Gameplay::Buildings::UnlockBuildingFlow;


/// The shipped Level_1 booted headless with a plot unlocked, so its craft building entered the level.
class LevelCraftBuildingsTest : public ::testing::Test {
protected:
    // Fatal assertions return only from Boot itself, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well. The plot and building names form scene paths under Level_1/World,
    // and the configs argument counts only when Boot does the start.
    void Boot(const std::string& plot, const std::string& building,
              std::shared_ptr<Engine::IStreamingAssets> configs = nullptr) {
        // A test that needs its own installers starts the harness itself and sets _started, so
        // that the harness is not started a second time here.
        if (!_started)
            _run.Start({}, std::move(configs));
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _level = _run.LevelContainer();
        ASSERT_NE(_level, nullptr);
        _ledger = _level->Resolve<Consumables::ConsumablesService>().get();
        _registry = _level->Resolve<World::WorldObjectsService>().get();
        Engine::GameObject* plotObject = Find("Level_1/World/" + plot);
        ASSERT_NE(plotObject, nullptr);
        auto* unlock = plotObject->GetComponent<UnlockBuildingFlow>();
        ASSERT_NE(unlock, nullptr);
        Engine::GameObject* object = Find("Level_1/World/" + plot + "/Building/" + building);
        ASSERT_NE(object, nullptr);
        _flow = object->GetComponent<CraftBuildingFlow>();
        ASSERT_NE(_flow, nullptr);
        EXPECT_FALSE(_registry->Contains(*_flow)) << "locked: the building is not in the level yet";
        // A timed plot runs its unlock actions on its claim.
        unlock->SetState(Gameplay::Buildings::UnlockBuildingStates::Claim);
        // Claim must come before this state, because the claim is what runs a timed plot's unlock
        // actions.
        unlock->SetState(Gameplay::Buildings::UnlockBuildingStates::Unlocked);
        // The building enters the level some steps after the unlock, so wait for both its
        // registration and its own init before touching it.
        ASSERT_TRUE(_run.RunUntil([&] { return _registry->Contains(*_flow) && _flow->IsInited(); }, 600));
        _run.Step(2);
        _zone = nullptr;
        ASSERT_TRUE(_flow->TryGet(_zone));
    }
    // Searches the loaded scenes in order and returns the first match, or null when no scene has
    // the path.
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (Engine::GameObject* found = scene->Find(path))
                return found;
        return nullptr;
    }
    Gameplay::Interaction::IInteractAgent* Player() {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* player : root->GetComponentsInChildren<Gameplay::Player::PlayerInteraction>(false))
                    return player;
        return nullptr;
    }
    /// The player steps into the building's zone (its interaction lasts until Leave).
    void Enter() {
        auto* player = Player();
        ASSERT_NE(player, nullptr);
        // The token source and the task are members because the interaction outlasts this method
        // and ends only in Leave. A second Enter replaces both.
        _stay = std::make_unique<Engine::CancellationTokenSource>();
        _interaction = _zone->InteractAsync(*player, _stay->Token());
        _run.Step(1);
        ASSERT_TRUE(_zone->HasAgent());
    }
    // Needs an earlier Enter, since _stay is dereferenced. The zone is told of the exit first,
    // then the token is cancelled, and one step lets the interaction unwind before the test looks
    // at the popup.
    void Leave() {
        _zone->ExitInteract(*Player());
        _stay->Cancel();
        _run.Step(1);
    }
    // A negative amount spends: Give("Wood", -2) takes two away.
    void Give(const std::string& name, int amount) {
        _ledger->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    // The name must exist in the ledger's data, as the lookup is dereferenced unchecked. The
    // result stays 0 when TryGetAmount writes nothing.
    int Amount(const std::string& name) {
        int amount = 0;
        _ledger->TryGetAmount(*_ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }
    // Null counts as not shown, and so does an object that is active itself but sits under an
    // inactive parent.
    static bool Shown(const Engine::Component* component) {
        return component && component->GetGameObject()->ActiveInHierarchy();
    }
    static bool Shown(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    /// The labels of the consumable toasts on show.
    std::vector<std::string> ShownToasts() {
        std::vector<std::string> labels;
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* toast : root->GetComponentsInChildren<Gameplay::Toasts::ConsumableToast>(false))
                    if (Engine::Transform* label = toast->GetTransform()->Find("Show/Label");
                        label && label->GetGameObject()->ActiveInHierarchy())
                        labels.push_back(label->GetGameObject()->GetComponent<Engine::Text>()->GetText());
        return labels;
    }

    // Declared before _run because the harness is built from this path. Members are destroyed in
    // reverse, so the folder also outlives the harness.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    bool _started = false;
    // This and the pointers below are null until Boot sets them. They own nothing and point into
    // the running level, so they must not be used once the level is gone.
    Engine::DiContainer* _level = nullptr;
    Consumables::ConsumablesService* _ledger = nullptr;
    World::WorldObjectsService* _registry = nullptr;
    CraftBuildingFlow* _flow = nullptr;
    Gameplay::Buildings::CraftBuildingInteractable* _zone = nullptr;
    // Declared before _interaction, so the task is destroyed before the source of its token, and
    // both go before the harness.
    std::unique_ptr<Engine::CancellationTokenSource> _stay;
    Engine::Task<> _interaction;
};

// One full round by hand: enter, choose two batches, start, check the save, buy off the remaining
// time, collect. The player stays in the zone throughout, which is why the collect button can
// appear at the end.
TEST_F(LevelCraftBuildingsTest, TheSawmillCraftsTwoPlanksSkippedWithCrystalsAndSavesItsBatch) {
    ASSERT_NO_FATAL_FAILURE(Boot("SawmillPlot", "Sawmill"));
    auto* view = _flow->GetGameObject()->GetComponent<CraftBuildingView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(_flow->GetState(), CraftBuildingState::Idle);
    EXPECT_TRUE(_flow->HasCraftBuildingView());
    Give("Wood", 12);

    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(view->IsPopupShown()) << "the zone opens the popup";
    auto* idle = view->Screen()->CraftPanel();
    ASSERT_TRUE(Shown(idle));
    ASSERT_TRUE(Shown(idle->AmountSliderObject())) << "three batches are affordable";
    // A batch costs 4 Wood, so 12 Wood allows 12 / 4 = 3 batches.
    EXPECT_EQ(idle->AmountSlider()->MaxValue(), 3.0f);
    EXPECT_TRUE(Shown(idle->RewardedAdButton())) << "the record lists advert rewards";
    // Moving the slider writes the batch size into the flow, which the next line reads back.
    idle->AmountSlider()->SetValue(2);
    EXPECT_EQ(_flow->CraftAmount(), 2);
    ASSERT_TRUE(Shown(idle->CraftButtonEnabled()));
    idle->CraftButtonEnabled()->InvokeClick();
    EXPECT_EQ(_flow->GetState(), CraftBuildingState::Work);
    // The price is taken at the start of the craft: 12 - 2 * 4 = 4.
    EXPECT_EQ(Amount("Wood"), 4);
    _run.Step(2);

    auto* hud = _level->Resolve<Gameplay::Hud::GameplayScreen>().get();
    ASSERT_NE(hud->GetCraftStatusButton(), nullptr);
    EXPECT_TRUE(hud->GetCraftStatusButton()->GetGameObject()->ActiveSelf()) << "the craft status follows the sawmill";

    // The batch as a restart would read it.
    _run.Application().RaisePause(true);
    _run.Step(3);
    std::ifstream file(_data.Path() / "save_levels_1_WorldObject.json");
    std::stringstream text;
    text << file.rdbuf();
    const std::string save = text.str();
    // The save is searched as text: the building's record is found by its GUID, and the keys must
    // follow within the next 600 characters. A shorter rest of the file is fine, as substr stops
    // at its end.
    const auto at = save.find(_flow->Id()->GetGuid().ToString());
    ASSERT_NE(at, std::string::npos) << save;
    const std::string object = save.substr(at, 600);
    EXPECT_NE(object.find("CraftState"), std::string::npos) << object;
    EXPECT_NE(object.find("CraftTime"), std::string::npos) << object;
    EXPECT_NE(object.find("CraftAmount"), std::string::npos) << object;
    _run.Application().RaisePause(false);

    auto* work = view->Screen()->CraftWorkPanel();
    ASSERT_TRUE(Shown(work));
    ASSERT_TRUE(Shown(work->ProgressContainer()));
    ASSERT_TRUE(Shown(work->SkipButton()));
    EXPECT_FALSE(Shown(work->CollectButton()));
    // Taken as a baseline, so the check on the price does not depend on how many crystals the
    // level starts with.
    const int crystals = Amount("Crystals");
    work->SkipButton()->InvokeClick();
    _run.Step(1);
    ASSERT_NE(work->SpeedUp(), nullptr);
    auto* speedUp = work->SpeedUp()->Screen();
    ASSERT_NE(speedUp, nullptr);
    EXPECT_EQ(work->SpeedUp()->Location(), "speed_up_craft");
    speedUp->ConsumablesSpeedUpButton()->GetGameObject()->GetComponent<Engine::Button>()->InvokeClick();
    EXPECT_EQ(Amount("Crystals"), crystals - 1) << "60 s left cost one crystal";
    // The purchase does not have to finish the batch within the click, so the state gets up to
    // five more steps.
    ASSERT_TRUE(_run.RunUntil([&] { return _flow->GetState() == CraftBuildingState::Done; }, 5));

    ASSERT_TRUE(Shown(work->CollectButton())) << "the player stands at the sawmill";
    work->CollectButton()->InvokeClick();
    EXPECT_EQ(Amount("Planks"), 2);
    EXPECT_EQ(_flow->GetState(), CraftBuildingState::Idle);
    // Collecting resets the batch size from 2 to 1, so the next craft does not inherit the old
    // choice.
    EXPECT_EQ(_flow->CraftAmount(), 1);
    _run.Step(2);
    EXPECT_EQ(ShownToasts(), std::vector<std::string>{"+2"}) << "a toast of the batch";
    EXPECT_FALSE(hud->GetCraftStatusButton()->GetGameObject()->ActiveSelf());
    Leave();
}

// Follows the popup while the player comes and goes. In Work it closes when the player leaves. In
// Done it opens and stays without the player, but the collect button shows only while the player
// stands in the zone.
TEST_F(LevelCraftBuildingsTest, AFinishedBatchOpensItsPopupByItselfAndPointsAtTheSawmillUntilCollected) {
    ASSERT_NO_FATAL_FAILURE(Boot("SawmillPlot", "Sawmill"));
    auto* view = _flow->GetGameObject()->GetComponent<CraftBuildingView>();
    Give("Wood", 4);
    ASSERT_NO_FATAL_FAILURE(Enter());
    view->Screen()->CraftPanel()->CraftButtonEnabled()->InvokeClick();
    Leave();
    ASSERT_TRUE(_run.RunUntil([&] { return !view->IsPopupShown(); }, 120)) << "leaving in Work closes the popup";

    // 1000 seconds is more than this single batch needs, so it ends at once instead of after a
    // long wait.
    _flow->SpeedUp(1000);
    ASSERT_TRUE(_run.RunUntil([&] { return _flow->GetState() == CraftBuildingState::Done; }, 5));
    ASSERT_TRUE(view->IsPopupShown()) << "Done opens the popup while the player is away";
    auto* work = view->Screen()->CraftWorkPanel();
    EXPECT_TRUE(Shown(work));
    EXPECT_FALSE(Shown(work->CollectButton())) << "no collect button while the player is away";
    ASSERT_NE(view->Indicator(), nullptr);
    bool planks = false;
    // The icon may sit on any image below the indicator, so they are all scanned and one match is
    // enough.
    for (auto* image : view->Indicator()->GetGameObject()->GetComponentsInChildren<Engine::Image>(true))
        planks = planks || image->SpriteName() == "Icon_Planks";
    EXPECT_TRUE(planks) << "the indicator shows the product's icon";

    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(Shown(work->CollectButton()));
    Leave();
    EXPECT_TRUE(view->IsPopupShown()) << "leaving in Done keeps the popup";
    EXPECT_FALSE(Shown(work->CollectButton()));
    ASSERT_NO_FATAL_FAILURE(Enter());
    work->CollectButton()->InvokeClick();
    EXPECT_EQ(Amount("Planks"), 1);
    EXPECT_EQ(view->Indicator(), nullptr) << "collecting removes the indicator";
    EXPECT_TRUE(Shown(view->Screen()->CraftPanel())) << "back to the idle panel";
    Leave();
}

// The lambda edits the shipped configs before the boot, so the building is created with the
// speed-up hidden and no advert rows. The 4 Wood given cover one batch, which also hides the
// slider.
TEST_F(LevelCraftBuildingsTest, AHiddenSpeedUpLeavesTheWorkPanelWithoutItsSkipAndNoAdvertRowsHideTheAdvert) {
    ASSERT_NO_FATAL_FAILURE(Boot("SawmillPlot", "Sawmill", std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
             configs["Sawmill"]["SpeedUpHide"] = true;
             configs["Sawmill"].erase("RewardedAdConsumables");
         })));
    auto* view = _flow->GetGameObject()->GetComponent<CraftBuildingView>();
    Give("Wood", 4);
    ASSERT_NO_FATAL_FAILURE(Enter());
    auto* idle = view->Screen()->CraftPanel();
    EXPECT_FALSE(Shown(idle->RewardedAdButton())) << "no rows: no advert button";
    EXPECT_FALSE(Shown(idle->AmountSliderObject())) << "exactly one batch affordable";
    idle->CraftButtonEnabled()->InvokeClick();
    auto* work = view->Screen()->CraftWorkPanel();
    EXPECT_TRUE(Shown(work->ProgressContainer()));
    EXPECT_FALSE(Shown(work->SkipButton()));
    Leave();
}

// One row of the slider table: what the player owns and what the idle panel must show for it.
struct CraftSliderCase {
    std::string name;
    int wood, stone; // owned, for rows of Wood 4 and Stone 6
    bool sliderShown;
    float max;
    // Stays at 1 even when nothing is affordable; craftEnabled is what tells that case apart.
    int amount; // the batch size read back
    bool craftEnabled;
};

class LevelCraftSlider : public LevelCraftBuildingsTest, public ::testing::WithParamInterface<CraftSliderCase> {};

TEST_P(LevelCraftSlider, SpansOneToTheLargestAffordableBatch) {
    const auto& c = GetParam();
    // Replaces the price with two rows, so that the scarcer of the two resources decides the
    // largest batch.
    ASSERT_NO_FATAL_FAILURE(Boot("SawmillPlot", "Sawmill", std::make_shared<EditedShippedConfigs>([](nlohmann::json& configs) {
        configs["Sawmill"]["CraftPrice"] = nlohmann::json::parse(R"([{"Name": "Wood", "Amount": 4}, {"Name": "Stone", "Amount": 6}])");
    })));
    auto* view = _flow->GetGameObject()->GetComponent<CraftBuildingView>();
    Give("Wood", c.wood);
    Give("Stone", c.stone);
    ASSERT_NO_FATAL_FAILURE(Enter());
    auto* idle = view->Screen()->CraftPanel();
    EXPECT_EQ(Shown(idle->AmountSliderObject()), c.sliderShown);
    // The slider object exists even while hidden, so its interactable flag and its maximum are
    // checked in every case.
    EXPECT_EQ(idle->AmountSlider()->IsInteractable(), c.sliderShown);
    EXPECT_EQ(idle->AmountSlider()->MaxValue(), c.max);
    EXPECT_EQ(_flow->CraftAmount(), c.amount);
    EXPECT_EQ(Shown(idle->CraftButtonEnabled()), c.craftEnabled);
    EXPECT_EQ(Shown(idle->CraftButtonDisabled()), !c.craftEnabled);
    // Index 0 is the Wood row and index 1 the Stone row. Index 2 has no price row behind it, so
    // the size check must come first and the panel itself must be hidden.
    const auto& rows = idle->ConsumablePanels();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(Shown(rows[1]));
    EXPECT_FALSE(Shown(rows[2])) << "a panel past the price rows hides";
    Leave();
}

// The largest batch is the smaller of Wood / 4 and Stone / 6, rounded down. 13 and 20 give 3 and
// 3, so 3. 4 and 11 give 1 and 1, so 1 and no slider. 3 and 20 give 0 and 3, so nothing can be
// crafted, yet the maximum and the batch size still read 1. The lambda turns each case name into
// the test's suffix, so names must be unique and valid for gtest.
INSTANTIATE_TEST_SUITE_P(Table, LevelCraftSlider,
                         ::testing::Values(CraftSliderCase{"three_affordable", 13, 20, true, 3.0f, 1, true},
                                           CraftSliderCase{"exactly_one", 4, 11, false, 1.0f, 1, true},
                                           CraftSliderCase{"none", 3, 20, false, 1.0f, 1, false}),
                         [](const auto& info) { return info.param.name; });

// The amount shown as owned is capped at the need. 13 Wood with three batches needs 12 and reads
// 12/12. After 2 are spent, 11 Wood allows only two batches, so the need falls to 8 and the label
// reads 8/8.
TEST_F(LevelCraftBuildingsTest, MovingTheSliderSetsTheNeedAndTheResultOfTheBatch) {
    ASSERT_NO_FATAL_FAILURE(Boot("SawmillPlot", "Sawmill"));
    auto* view = _flow->GetGameObject()->GetComponent<CraftBuildingView>();
    Give("Wood", 13);
    ASSERT_NO_FATAL_FAILURE(Enter());
    auto* idle = view->Screen()->CraftPanel();
    idle->AmountSlider()->SetValue(3);
    EXPECT_EQ(_flow->CraftAmount(), 3);
    // Reads the first text below the panel; front() requires that there is at least one.
    auto label = [](Gameplay::Ui::ConsumablesAmountPanel* panel) {
        return panel->GetGameObject()->GetComponentsInChildren<Engine::Text>(true).front()->GetText();
    };
    EXPECT_EQ(label(idle->ConsumablePanels()[0]), "12/12");
    EXPECT_EQ(label(idle->ResultPanel()), "3");
    // The popup stays open here: the change in the ledger alone has to lower the slider's maximum
    // and pull the chosen batch size down with it.
    Give("Wood", -2); // spent elsewhere: the largest batch drops to 2
    EXPECT_EQ(idle->AmountSlider()->MaxValue(), 2.0f);
    EXPECT_EQ(_flow->CraftAmount(), 2);
    EXPECT_EQ(label(idle->ConsumablePanels()[0]), "8/8");
    Leave();
}

/// Records the "get" screens asked for; each runs until its token is cancelled.
class RecordingGetScreens final : public Gameplay::Buildings::ISimpleGetScreenRunner, public Engine::IInstaller {
public:
    int opened = 0;
    // Goes up when a screen starts and down when its coroutine ends, so 0 means that no screen is
    // left open.
    int running = 0;
    std::string placement;
    std::string configId;
    Engine::Task<> RunSimpleGetScreenAsync(Gameplay::Buildings::ISimpleGetAgent& agent, std::function<void()>,
                                           std::string where, Gameplay::Ui::ScreenOpenType,
                                           Engine::CancellationToken ct) override {
        ++opened;
        ++running;
        placement = where;
        configId = agent.ConfigId();
        // The destructor runs when the coroutine's locals are destroyed, so the count also drops
        // when the wait is ended by cancellation and no line after it is reached.
        struct Count {
            int& running;
            ~Count() { --running; }
        } count{running};
        // The condition is never true, so only the token can end this wait.
        co_await Engine::WaitUntil([] { return false; }, ct);
    }
    void InstallBindings(Engine::DiContainer& container) override {
        container.Bind<Gameplay::Buildings::ISimpleGetScreenRunner>().FromInstance(_self);
    }
    // The object's own shared pointer, which InstallBindings hands to the container. It must be
    // set before the harness starts, and it keeps the object alive until it is reset.
    std::shared_ptr<Gameplay::Buildings::ISimpleGetScreenRunner> _self;
};

// The runner has to be bound before the level is built, so the test starts the harness with its
// installer and marks it as started before calling Boot.
TEST_F(LevelCraftBuildingsTest, ThePumpsGetButtonOpensTheGetScreenAndClosingThePopupEndsIt) {
    auto screens = std::make_shared<RecordingGetScreens>();
    screens->_self = screens;
    _run.Start({screens}, nullptr);
    _started = true;
    ASSERT_NO_FATAL_FAILURE(Boot("PumpRepair", "FuelPump"));
    auto* view = _flow->GetGameObject()->GetComponent<GasBuildingView>();
    ASSERT_NO_FATAL_FAILURE(Enter());
    auto* get = view->Screen()->CraftWorkPanel()->GetConsumablesButton();
    ASSERT_TRUE(Shown(get));
    get->InvokeClick();
    EXPECT_EQ(screens->opened, 1);
    EXPECT_EQ(screens->running, 1);
    EXPECT_EQ(screens->placement, "get");
    EXPECT_EQ(screens->configId, "FuelPump");
    // Leaving cancels the token that the recorded screen waits on, and the single step inside
    // Leave is enough for its count to reach 0.
    Leave(); // in Work the popup goes
    EXPECT_EQ(screens->running, 0) << "the popup's end closes the get screen";
    // Ends the object's ownership of itself; otherwise it would never be freed.
    screens->_self.reset();
}

// Looks the Sawmill up afresh in a given harness, since a pointer from the first run means nothing
// in the second. Returns null when no loaded scene has it.
CraftBuildingFlow* SawmillOf(StartupHarness& run) {
    for (Engine::Scene* scene : run.Scenes().LoadedScenes())
        if (Engine::GameObject* found = scene->Find("Level_1/World/SawmillPlot/Building/Sawmill"))
            return found->GetComponent<CraftBuildingFlow>();
    return nullptr;
}

// Two harnesses run one after the other on the same folder and the same clock. The first starts a
// batch and saves it, the clock moves on while no game runs, and the second must find the batch
// done.
TEST(LevelCraftBuildingsSave, ABatchLeftWorkingIsDoneAfterTheTimeAwayAndOpensItsPopup) {
    TempDir data;
    auto clock = std::make_shared<Engine::FakeUtcClock>();
    {
        // The inner scope destroys the first harness before the second opens the same folder, as
        // closing and restarting the game would.
        StartupHarness run(data.Path());
        run.Start({}, nullptr, clock);
        ASSERT_TRUE(run.RunUntilStarted());
        Engine::GameObject* plot = nullptr;
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            if (!plot)
                plot = scene->Find("Level_1/World/SawmillPlot");
        ASSERT_NE(plot, nullptr);
        auto* unlock = plot->GetComponent<UnlockBuildingFlow>();
        unlock->SetState(Gameplay::Buildings::UnlockBuildingStates::Claim);
        unlock->SetState(Gameplay::Buildings::UnlockBuildingStates::Unlocked);
        CraftBuildingFlow* sawmill = SawmillOf(run);
        ASSERT_NE(sawmill, nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return sawmill->IsInited(); }, 600));
        auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
        // 8 Wood pays for exactly two batches at 4 each.
        ledger->ChangeAmount("Wood", 8, Consumables::TransactionSource("Test", "Test"));
        sawmill->SetCraftAmount(2);
        ASSERT_TRUE(sawmill->TryStartCraft());
        run.Step(2);
        // Each matching line adds 1, so the check below fails on a missing reminder as well as on
        // a repeated one.
        int reminders = 0;
        for (const auto& line : run.SdkLines("notifications"))
            reminders += line["call"] == "SendNotification" && line["args"]["title"] == "The planks are ready";
        EXPECT_EQ(reminders, 1) << "the reminder for the end of the batch";
        // Raised before the harness goes away, so that the running batch is in the save the second
        // run reads.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    clock->Advance(std::chrono::seconds(200)); // away longer than the batch
    StartupHarness again(data.Path());
    again.Start({}, nullptr, clock);
    ASSERT_TRUE(again.RunUntilStarted());
    CraftBuildingFlow* sawmill = SawmillOf(again);
    ASSERT_NE(sawmill, nullptr);
    ASSERT_TRUE(sawmill->IsInited()) << "the claimed plot brings the Sawmill in at the start";
    ASSERT_TRUE(again.RunUntil([&] { return sawmill->GetState() == CraftBuildingState::Done; }, 5));
    EXPECT_EQ(sawmill->CraftAmount(), 2);
    // A finished batch keeps its size for the collect, but its start time is back to -1.
    EXPECT_EQ(sawmill->CraftStartTime(), -1.0);
    auto* view = sawmill->GetGameObject()->GetComponent<CraftBuildingView>();
    again.Step(2);
    EXPECT_TRUE(view->IsPopupShown()) << "a batch done while away opens its popup";
    EXPECT_NE(view->Indicator(), nullptr);
}

// This pump stands directly in Level_2's world without a plot, so nothing has to be unlocked. It
// starts by itself with 10 units, and 450 s / 10 gives the 45 s per unit.
TEST(LevelCraftBuildingsOutpost, Level2sPumpFillsWithFuelEveryFortyFiveSeconds) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start();
    ASSERT_TRUE(run.RunUntilStarted());
    // The current level is left completely before the next one loads; Complete steps the harness
    // until each task has ended.
    auto leave = run.Levels().LeaveLevelAsync();
    ASSERT_TRUE(run.Complete(leave));
    auto enter = run.Levels().LoadLevelAllAsync("Level_2");
    ASSERT_TRUE(run.Complete(enter));
    enter.GetResult();
    CraftBuildingFlow* pump = nullptr;
    for (Engine::Scene* scene : run.Scenes().LoadedScenes())
        if (Engine::GameObject* found = scene->Find("Level_2/World/FuelPump"))
            pump = found->GetComponent<CraftBuildingFlow>();
    ASSERT_NE(pump, nullptr);
    ASSERT_TRUE(pump->IsInited());
    ASSERT_TRUE(run.RunUntil([&] { return pump->TimeLeft().Value() > 0; }, 10));
    EXPECT_EQ(pump->GetState(), CraftBuildingState::Work);
    EXPECT_EQ(pump->CraftAmount(), 10);
    EXPECT_FLOAT_EQ(pump->Duration(), 450.0f);
    EXPECT_NE(pump->GetGameObject()->GetComponent<GasBuildingView>(), nullptr);
}

/// Level_1's pump, repaired, with the player at it.
class LevelGasBuildingTest : public LevelCraftBuildingsTest {
protected:
    // The pump needs no press to start, so each test of this fixture begins with a batch already
    // in Work.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Boot("PumpRepair", "FuelPump"));
        view = _flow->GetGameObject()->GetComponent<GasBuildingView>();
        ASSERT_NE(view, nullptr);
    }
    Gameplay::Buildings::GasBuildingScreen* Screen() { return view->Screen(); }
    // Returns the raw text with its colour tag, so a comparison covers the colour as well as the
    // count.
    std::string Label() { return Screen()->CraftWorkPanel()->AmountLabel()->GetText(); }
    GasBuildingView* view = nullptr;
};

TEST_F(LevelGasBuildingTest, TheRepairedPumpRunsAtOnceAndShowsItsCountInTheGameColours) {
    EXPECT_EQ(_flow->GetState(), CraftBuildingState::Work);
    EXPECT_EQ(_flow->CraftAmount(), 10);
    EXPECT_FALSE(_flow->HasCraftBuildingView());
    EXPECT_FALSE(view->IsPopupShown());
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_TRUE(view->IsPopupShown());
    auto* work = Screen()->CraftWorkPanel();
    EXPECT_TRUE(Shown(work));
    EXPECT_FALSE(Shown(Screen()->ResultPanel()));
    EXPECT_EQ(Label(), "<color=#EB6046>0</color>/10");
    EXPECT_FALSE(Shown(work->CollectButtonEnabled()));
    EXPECT_TRUE(Shown(work->CollectButtonDisabled()));
    EXPECT_TRUE(Shown(work->TimeContainer()));
    EXPECT_FALSE(Shown(work->GetConsumablesButton())) << "no \"get\" screen in this build";

    // A unit takes 60 s, so 150 s makes 2.5 units, and only the 2 whole ones are shown and can be
    // collected.
    _flow->SpeedUp(150); // 2.5 units of production
    _run.Step(1);
    EXPECT_EQ(Label(), "<color=#64D772>2</color>/10");
    EXPECT_TRUE(Shown(work->CollectButtonEnabled()));
    const int fuel = Amount("Fuel");
    work->CollectButtonEnabled()->InvokeClick();
    EXPECT_EQ(Amount("Fuel"), fuel + 2);
    _run.Step(1);
    EXPECT_EQ(ShownToasts(), std::vector<std::string>{"+2"}) << "a toast of the units collected";
    EXPECT_EQ(Label(), "<color=#EB6046>0</color>/10");
    // Collecting keeps the half-made unit. A full tank takes 10 * 60 = 600 s, and the 30 s already
    // spent on the third unit leave 570.
    EXPECT_NEAR(_flow->TimeLeft().Value(), 570.0, 1.0) << "30 s left on the third unit";
    Leave();
    EXPECT_TRUE(_run.RunUntil([&] { return !view->IsPopupShown(); }, 120)) << "leaving in Work closes the popup";
}

// Unlike the Sawmill, a finished pump only puts up its indicator. The popup waits for the player,
// and once opened it stays after the player leaves, with the result panel in place of the work
// panel.
TEST_F(LevelGasBuildingTest, AFullTankAwayShowsTheFullResultAndNoPopupOpensByItself) {
    // A full tank takes 600 s, so 1000 s fills it with time to spare.
    _flow->SpeedUp(1000);
    ASSERT_TRUE(_run.RunUntil([&] { return _flow->GetState() == CraftBuildingState::Done; }, 5));
    _run.Step(2);
    EXPECT_FALSE(view->IsPopupShown()) << "a finished batch does not open the popup";
    EXPECT_NE(view->Indicator(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_TRUE(Shown(Screen()->CraftWorkPanel()->CompletePanel()));
    Leave();
    ASSERT_TRUE(view->IsPopupShown()) << "Done keeps the popup";
    EXPECT_TRUE(Shown(Screen()->ResultPanel()));
    EXPECT_TRUE(Shown(Screen()->ResultFullPanel()));
    EXPECT_FALSE(Shown(Screen()->CraftWorkPanel()));

    ASSERT_NO_FATAL_FAILURE(Enter());
    const int fuel = Amount("Fuel");
    Screen()->CraftWorkPanel()->CollectButtonEnabled()->InvokeClick();
    EXPECT_EQ(Amount("Fuel"), fuel + 10);
    EXPECT_EQ(view->Indicator(), nullptr);
    _run.Step(2);
    // The 400 s beyond the full tank are not carried over: the new batch starts with its whole 600
    // s left.
    EXPECT_NEAR(_flow->TimeLeft().Value(), 600.0, 0.5) << "a fresh batch";
    Leave();
}

} // namespace
} // namespace Tarnvale::Testing
