/*
 * Tests the ways out of the shipped Level_1: the garage, which unlocks once its required buildings
 * stand, and the road out, which loads Level_2, whose road back returns to the camp. Each test
 * boots the game itself, because some need edited configs, and then finds objects by scene path.
 * The player either is teleported into a zone, so that physics starts the interaction, or the
 * interaction is started directly and ended through a cancellation token. A drive replaces the
 * loaded level, so objects found before it must be looked up again after it.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/platform/IStreamingAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/buildings/exits/LevelLeaveBuilding.h"
#include "game/buildings/exits/UnlockExpeditionsBuildingView.h"
#include "game/buildings/ui/ExitBuildingScreens.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/player/PlayerInteraction.h"
#include "game/player/PlayerMotion.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "engine/scene/Transform.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/EditedShippedConfigs.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Buildings::LevelLeaveBuildingInteractable;
using Gameplay::Buildings::LevelLeaveBuildingView;
using Gameplay::Buildings::UnlockBuildingFlow;
using Gameplay::Buildings::UnlockExpeditionsBuildingView;
using States = Gameplay::Buildings::UnlockBuildingStates;


/// The shipped game booted headless into Level_1, with its garage and its road out.
class LevelExitsTest : public ::testing::Test {
protected:
    // Called by each test and not from SetUp, so that a test can hand in its own configs. A fatal
    // assertion in a helper returns from that helper alone, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Boot(std::shared_ptr<Engine::IStreamingAssets> configs = nullptr) {
        _run.Start({}, std::move(configs));
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.Startup().IsCompleted());
        _run.Step(3);
    }
    Engine::GameObject* Find(const std::string& path) {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            if (Engine::GameObject* found = scene->Find(path))
                return found;
        return nullptr;
    }
    // Null both when the path is missing and when the object lacks the component, so one check at
    // the caller covers the two cases.
    template <typename T>
    T* FindComponent(const std::string& path) {
        Engine::GameObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Looked up afresh on each call because each level has its own player. The search must also
    // reach an inactive one: DriveOut asks for the player after it has been hidden.
    Gameplay::Player::PlayerInteraction* Player() {
        for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                for (auto* player : root->GetComponentsInChildren<Gameplay::Player::PlayerInteraction>(true))
                    return player;
        return nullptr;
    }
    Consumables::ConsumablesService& Ledger() { return *_run.LevelContainer()->Resolve<Consumables::ConsumablesService>(); }
    // A negative amount takes away: the garage test gives 1 Fuel and later gives -1 to be back
    // where it was.
    void Give(const std::string& name, int amount) {
        Ledger().ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
    }
    /// The player steps into the zone; the interaction lasts until Leave.
    void Enter(LevelLeaveBuildingInteractable& zone) {
        // Each stay gets a token source of its own, since the one before it has been cancelled by
        // then.
        _stay = std::make_unique<Engine::CancellationTokenSource>();
        _interaction = zone.InteractAsync(*Player(), _stay->Token());
        _run.Step(1);
    }
    void Leave(LevelLeaveBuildingInteractable& zone) {
        // The zone is told of the exit first, then the token ends the pending interaction, and a
        // frame passes before the caller looks at the popup.
        zone.ExitInteract(*Player());
        _stay->Cancel();
        _run.Step(1);
    }
    int CallCount(const std::string& call) {
        const auto& calls = _run.Calls().Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    /// Puts the player at the object at `path` and lets the physics see it there.
    void WalkTo(const std::string& path) {
        // The motion component is searched for under the flow's object, not under the object that
        // carries the interaction.
        auto* motion = Player()->GetFlow()->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerMotion>();
        ASSERT_NE(motion, nullptr);
        Engine::GameObject* target = Find(path);
        ASSERT_NE(target, nullptr) << path;
        motion->Teleport(target->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
        _run.Step(3);
    }
    /// Presses the leave button of the zone at `path` twice in one frame and waits for `scene`.
    void DriveOut(const std::string& level, const std::string& road, const std::string& scene) {
        // For Level_1 and RoadOut the zone is Level_1/World/RoadOut/Point and the view sits on its
        // parent, Level_1/World/RoadOut.
        auto* zone = FindComponent<LevelLeaveBuildingInteractable>(level + "/World/" + road + "/Point");
        auto* view = FindComponent<LevelLeaveBuildingView>(level + "/World/" + road);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(view, nullptr);
        // The player walks in, so its own interactions hold the zone.
        auto* motion = Player()->GetFlow()->GetGameObject()->GetComponentInChildren<Gameplay::Player::PlayerMotion>();
        ASSERT_NE(motion, nullptr);
        motion->Teleport(zone->GetGameObject()->GetTransform()->Position(), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(_run.RunUntil([&] { return view->IsPopupShown(); }, 120));
        // The road's cutscene stands under the level's Cutscenes: Drive out, or Drive back.
        Engine::GameObject* cutscene = Find(level + "/Cutscenes/" + (road == "RoadOut" ? "DriveOut" : "DriveBack"));
        ASSERT_NE(cutscene, nullptr);
        // Null on the drive back, which skips the check on the garage's car below.
        Engine::GameObject* car = level == "Level_1" ? Find("Level_1/World/Garage/Car") : nullptr;
        int presses = 0;
        // Counts the presses that get through the view, not the clicks made: two clicks must give
        // 1.
        auto counted = view->OnLevelLeaveButtonClickAsObservable().Subscribe([&](const Engine::Unit&) { ++presses; });
        Engine::Button* button = view->Screen()->LevelLeaveButton();
        ASSERT_NE(button, nullptr);
        // No frame passes between this click and the cutscene check, so hiding the player, closing
        // the popup and starting the cutscene all have to happen within the click itself.
        button->InvokeClick();
        // The player's interactions ended, so the popup is gone before a second tap could land.
        EXPECT_FALSE(view->IsPopupShown());
        EXPECT_FALSE(Player()->GetGameObject()->ActiveInHierarchy()) << "the player is hidden";
        EXPECT_TRUE(view->IsLeaving());
        button->InvokeClick();
        EXPECT_EQ(presses, 1);
        // The subscription refers to a local counter, so it is ended here, before the level is
        // replaced and this function returns.
        counted->Dispose();
        EXPECT_TRUE(cutscene->ActiveSelf()) << "the road's cutscene plays";
        if (car) {
            EXPECT_FALSE(car->ActiveSelf()) << "the garage's car is off while its double drives";
        }
        _run.Step(5);
        EXPECT_TRUE(cutscene->ActiveSelf()) << "the cutscene plays once: the second press started nothing";
        // The scene's name alone is not enough: loading must also be over and the new level's
        // container must exist, as the callers go on to use the level at once.
        ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == scene && !_run.Levels().IsLoading() && _run.LevelContainer(); }));
        _run.Step(3);
    }

    /// Boots with edited configs and expects RoadOut left out with an error naming it and `error`.
    void ExpectRoadOutLeftOut(std::function<void(nlohmann::json&)> edit, const std::string& error) {
        // The capture starts before the boot because the expected error is logged while the level
        // initialises.
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(Boot(std::make_shared<EditedShippedConfigs>(std::move(edit))));
        bool named = false;
        // One line has to meet all three conditions. An error about another building, or a mention
        // of RoadOut at a lower level, does not count.
        for (const auto& line : log.Lines())
            named = named || (line.level == Engine::LogLevel::Error && line.text.find("RoadOut") != std::string::npos &&
                              line.text.find(error) != std::string::npos);
        EXPECT_TRUE(named);
        auto* flow = FindComponent<Gameplay::Buildings::LevelLeaveBuildingFlow>("Level_1/World/RoadOut");
        ASSERT_NE(flow, nullptr);
        // The object is still in the scene, as the lookup above shows. Left out means that the
        // world service does not hold its flow.
        EXPECT_FALSE(_run.LevelContainer()->Resolve<World::WorldObjectsService>()->Contains(*flow)) << "left out";
        auto* zone = FindComponent<LevelLeaveBuildingInteractable>("Level_1/World/RoadOut/Point");
        ASSERT_NE(zone, nullptr);
        // The zone is entered directly, so the missing popup cannot be put down to the player not
        // having reached it.
        ASSERT_NO_FATAL_FAILURE(Enter(*zone));
        EXPECT_EQ(FindComponent<LevelLeaveBuildingView>("Level_1/World/RoadOut")->Presenter(), nullptr) << "no popup";
        _stay->Cancel();
        _run.Step(1);
    }

    TempDir _data;
    StartupHarness _run{_data.Path()};
    // The token source ends the stored interaction. Both are declared after the harness and so are
    // destroyed before it.
    std::unique_ptr<Engine::CancellationTokenSource> _stay;
    Engine::Task<> _interaction;
};

TEST_F(LevelExitsTest, TheGarageUnlocksWithItsRequirementsAndItsFuelPopupClosesWithTheLockForTheRun) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto hud = _run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    WalkTo("Level_1/World/Garage/Point");
    EXPECT_TRUE(_run.RunUntil([&] { return hud->HasRun(Gameplay::Hud::HudScreenKind::ExpeditionRequirement); }, 120))
        << "the locked garage's zone opens the requirement screen";
    hud->EndKind(Gameplay::Hud::HudScreenKind::ExpeditionRequirement);
    // The player is moved off the garage's zone so that the later walk back counts as a new entry.
    WalkTo("Level_1/World/Campfire");
    auto* garage = FindComponent<UnlockBuildingFlow>("Level_1/World/Garage");
    auto* view = FindComponent<UnlockExpeditionsBuildingView>("Level_1/World/Garage");
    ASSERT_NE(garage, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(garage->GetState(), States::Claim) << "SawmillPlot and PumpRepair are not built";
    EXPECT_TRUE(view->IsPopupShown()) << "no fuel at the start";

    // Each required building is taken through Claim to Unlocked. The garage's own state is not set
    // here: it has to follow by itself within the wait below.
    for (const char* plot : {"SawmillPlot", "PumpRepair"}) {
        auto* flow = FindComponent<UnlockBuildingFlow>(std::string("Level_1/World/") + plot);
        ASSERT_NE(flow, nullptr) << plot;
        flow->SetState(States::Claim);
        flow->SetState(States::Unlocked);
    }
    ASSERT_TRUE(_run.RunUntil([&] { return garage->GetState() == States::Unlocked; }, 10));
    _run.Step(1);
    EXPECT_FALSE(view->IsPopupShown()) << "the garage unlocked by itself: its fuel notice goes with the lock";

    // Fuel arriving after the unlock must not open anything by itself; the selection screen waits
    // for the player to enter the zone.
    Give("Fuel", 1);
    _run.Step(1);
    EXPECT_FALSE(view->IsPopupShown());
    EXPECT_FALSE(hud->HasRun(Gameplay::Hud::HudScreenKind::ExpeditionsSelection));
    WalkTo("Level_1/World/Garage/Point");
    EXPECT_TRUE(_run.RunUntil([&] { return hud->HasRun(Gameplay::Hud::HudScreenKind::ExpeditionsSelection); }, 120))
        << "the unlocked garage's zone opens the group selection";
    // This brings back the lack of fuel that showed the notice at the start, and now it must stay
    // closed.
    Give("Fuel", -1);
    _run.Step(2);
    EXPECT_FALSE(view->IsPopupShown()) << "opened at the run's start only";
}

TEST_F(LevelExitsTest, TheRoadOutLoadsLevel2AndTheRoadBackReturnsToTheCampAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    auto* zone = FindComponent<LevelLeaveBuildingInteractable>("Level_1/World/RoadOut/Point");
    auto* view = FindComponent<LevelLeaveBuildingView>("Level_1/World/RoadOut");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Indicator(), nullptr) << "held out of play behind the fallen log";
    auto* log = FindComponent<UnlockBuildingFlow>("Level_1/World/FallenLog");
    ASSERT_NE(log, nullptr);
    // The road has no indicator until the log is unlocked, so this has to come before the zone is
    // used.
    log->SetState(States::Unlocked); // what breaking it does
    _run.Step(2);
    EXPECT_NE(view->Indicator(), nullptr) << "the cleared road out has a building indicator";
    ASSERT_NO_FATAL_FAILURE(Enter(*zone));
    EXPECT_TRUE(view->IsPopupShown());
    ASSERT_NO_FATAL_FAILURE(Leave(*zone));
    EXPECT_FALSE(view->IsPopupShown()) << "walking out hides it";
    auto* sawmill = FindComponent<UnlockBuildingFlow>("Level_1/World/SawmillPlot");
    ASSERT_NE(sawmill, nullptr);
    // The sawmill is unlocked as a marker: its state is read again after the trip to Level_2 and
    // back.
    sawmill->SetState(States::Claim);
    sawmill->SetState(States::Unlocked);
    _run.Step(2);

    ASSERT_NO_FATAL_FAILURE(DriveOut("Level_1", "RoadOut", "Level_2"));
    // The index counts from 0 while the scene names count from 1, so Level_2 is 1 and Level_1 is
    // 0.
    EXPECT_EQ(_run.Levels().GetActiveLevelIndex(), 1);
    EXPECT_TRUE(std::filesystem::exists(_data.Path() / "save_levels_1_WorldObject.json")) << "Level_1's save is written";
    ASSERT_NE(Player(), nullptr) << "Level_2 has its own player";
    auto* depot = FindComponent<UnlockBuildingFlow>("Level_2/World/Depot");
    ASSERT_NE(depot, nullptr);
    EXPECT_EQ(depot->GetState(), States::Claim) << "the Outpost is not built";

    ASSERT_NO_FATAL_FAILURE(DriveOut("Level_2", "RoadBack", "Level_1"));
    EXPECT_EQ(_run.Levels().GetActiveLevelIndex(), 0);
    // The camp was loaded anew, so the earlier pointer belongs to the level that was left and the
    // building is looked up again.
    sawmill = FindComponent<UnlockBuildingFlow>("Level_1/World/SawmillPlot");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->GetState(), States::Unlocked) << "the camp's buildings are as they were";
}

TEST_F(LevelExitsTest, ANextLevelOutsideTheBaseLevelsFailsRoadOutAtInitAndTheLevelRuns) {
    // The edited record is still there and still holds a number, so what stops RoadOut is the
    // value itself. The helper's boot must succeed all the same, which shows that the rest of the
    // level starts without it.
    ASSERT_NO_FATAL_FAILURE(ExpectRoadOutLeftOut([](nlohmann::json& c) { c["RoadOut"]["NextLevel"] = 7; }, "NextLevel 7"));
}

TEST_F(LevelExitsTest, AMissingRoadOutRecordFailsRoadOutAtInit) {
    // Here the whole record is gone, so the expected error is about the id that could not be
    // resolved and not about a value.
    ASSERT_NO_FATAL_FAILURE(
        ExpectRoadOutLeftOut([](nlohmann::json& c) { c.erase("RoadOut"); }, "Can not resolve ID = RoadOut"));
}

} // namespace
} // namespace Tarnvale::Testing
