/*
 * Boots the game through the harness, presses debug options by name and checks what they change in
 * the ledger, the saves, the tutorial chain, the weapons, the HUD, the adverts and the
 * expeditions. The fixture's helpers look services up in the current level's container at each
 * call, so they follow the game into another level. Effects that take time are awaited with
 * RunUntil or a number of steps, and the others are checked straight after the press. Baselines
 * are read after the boot and just before the press they belong to, because the tests compare
 * differences rather than fixed totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/async/ThreadPool.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugOptions.h"
#include "engine/platform/FakeUtcClock.h"
#include "engine/platform/Keyboard.h"
#include "engine/rx/Disposable.h"
#include "game/shop/liveops/ILiveopsService.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/PlayerCheat.h"
#include "game/cheats/TargetCheatFlow.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/player/input/PlayerInputPresenter.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/ui/JoystickInputView.h"
#include "game/progression/ITutorialCheatInfo.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/player/PlayerFlow.h"
#include "game/progression/TutorialFlow.h"
#include "engine/scene/Transform.h"
#include "game/world/WorldObjectFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/SoonInterstitialConfigs.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Project::Cheats::CheatOptions;

/// The shipped game booted headless into Level_1, the panel's buttons pressed as the console does.
class LevelCheatsTest : public ::testing::Test {
protected:
    // A fatal assertion in a helper leaves that helper, not the test that called it. The macros
    // also need a function returning void, which is why Boot, Press and Settle return nothing.
    void Boot(StartupHarness& run) {
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        // Completed start-up is not taken to mean that the player exists, so the tests wait for it
        // separately before they touch the level.
        ASSERT_TRUE(run.RunUntil([&] { return Player(run) != nullptr; }, 3000));
        run.Step(5);
    }
    // Gives null while there is no level container or no world service, which lets RunUntil poll
    // it during a load. The result belongs to the current level: ask again after a level change
    // instead of keeping the pointer.
    static Gameplay::Player::PlayerFlow* Player(StartupHarness& run) {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<Gameplay::Player::PlayerFlow>() : nullptr;
    }
    static void Press(StartupHarness& run, const std::string& name) {
        const Engine::DebugOption* option = run.Application().DebugOptions().Find(name);
        ASSERT_NE(option, nullptr) << name;
        option->Press();
    }
    // Starts from 0, so the result is 0 when TryGetAmount leaves the variable untouched. The name
    // has to be in the catalogue, since the entry found for it is used without a check.
    static int Amount(StartupHarness& run, const std::string& name) {
        auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
        int amount = 0;
        ledger->TryGetAmount(*ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }

    // True while either the shared or the level storage is writing. The cast is to a reference, so
    // a storage of another type throws std::bad_cast rather than reading as idle.
    static bool Saving(StartupHarness& run) {
        auto storage = [](Persistence::PersistenceService& service) {
            return dynamic_cast<Persistence::LocalPersistenceStorageService&>(service.Storage()).IsSaving();
        };
        return storage(*run.Resolve<Persistence::SharedPersistenceService>()) ||
               storage(*run.Resolve<Persistence::LevelPersistenceService>());
    }
    static void Settle(StartupHarness& run) {
        // One idle moment is not enough, because the next frames may start another save. The wait
        // is repeated three times with two frames after each, and a save begun in between is
        // caught by the next round.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(run.RunUntil([&] { return !Saving(run); }));
            run.Step(2);
        }
    }
    /// Every save file of the data folder with the time it was last written.
    std::map<std::string, std::filesystem::file_time_type> Files() const {
        std::map<std::string, std::filesystem::file_time_type> files;
        for (const auto& entry : std::filesystem::directory_iterator(_data.Path()))
            if (entry.is_regular_file() && entry.path().filename().string().starts_with("save_"))
                files[entry.path().filename().string()] = entry.last_write_time();
        return files;
    }
    /// The files written (or made) since `before`.
    std::vector<std::string> Written(const std::map<std::string, std::filesystem::file_time_type>& before) const {
        // A file counts by its name and write time, not by its content, so rewriting the same data
        // is seen too. Files that have disappeared since `before` are not reported.
        std::vector<std::string> written;
        for (const auto& [name, time] : Files())
            if (!before.contains(name) || before.at(name) != time)
                written.push_back(name);
        return written;
    }
    static Utils::Tutorial::TutorialFlow* Runner(StartupHarness& run) {
        return run.LevelContainer()->Resolve<World::WorldObjectsService>()->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    }

    // Belongs to the fixture, so each test starts with its own folder. The harness is a local of
    // the test body and is gone before the folder is.
    TempDir _data;
};

TEST_F(LevelCheatsTest, ConsumableButtonsChangeTheLedgerWithoutASource) {
    StartupHarness run(_data.Path());
    Boot(run);
    auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
    std::vector<Consumables::ConsumablesChangeAmount> changes;
    auto subscription = ledger->OnConsumablesChangeAmountAsObservable().Subscribe(
        [&](const Consumables::ConsumablesChangeAmount& change) { changes.push_back(change); });
    const int wood = Amount(run, "Wood");
    Press(run, "Consumable_Add");
    EXPECT_EQ(Amount(run, "Wood"), wood + 10);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].Source.Name(), "");

    // Chosen so that the sum is -5 whatever the start was: with 20 wood the first press gives 30,
    // the amount becomes -35, and 30 - 35 = -5.
    CheatOptions::Current()->SetConsumableAmount(-5 - (wood + 10));
    Press(run, "Consumable_Add");
    EXPECT_EQ(Amount(run, "Wood"), -5) << "nothing clamps the cheat";

    LogCapture log;
    CheatOptions::Current()->SetConsumableName("Nosuch");
    Press(run, "Consumable_Add");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Cheats]"));

    // Drops the changes recorded by the earlier presses, so the count below is that of the reset
    // alone: one change for every catalogue entry. Wood stands at -5 here, so the reset has to
    // raise an amount as well as lower others.
    changes.clear();
    Press(run, "Consumable_Reset_All");
    const auto& catalogue = ledger->Data().GetData();
    EXPECT_EQ(changes.size(), catalogue.size());
    for (const auto& data : catalogue)
        EXPECT_EQ(Amount(run, data.Name()), 0) << data.Name();
    // The subscriber holds a reference to the local `changes`, so the subscription is ended while
    // that vector still exists.
    subscription->Dispose();
}

TEST_F(LevelCheatsTest, LiveopsAndTutorialButtonsReachTheirServices) {
    StartupHarness run(_data.Path());
    Boot(run);
    auto liveops = run.LevelContainer()->Resolve<Shop::Liveops::ILiveopsService>();
    Press(run, "Liveops_Activate_AllPacks");
    const auto active = liveops->GetActivePacks();
    ASSERT_EQ(active.size(), 12u);
    EXPECT_EQ(active.front().PackId, "firsttimebonus");
    EXPECT_EQ(active.back().PackId, "junkyardpack");

    // Each press moves on to another time scale, and the third is expected to land on 0.1. The
    // value after the fourth is not checked.
    Press(run, "TimeScale_Change");
    Press(run, "TimeScale_Change");
    Press(run, "TimeScale_Change");
    EXPECT_FLOAT_EQ(run.Loop().TimeScale(), 0.1f);
    Press(run, "TimeScale_Change");

    Press(run, "TutorialUnlockAll_Change");
    auto world = run.LevelContainer()->Resolve<World::WorldObjectsService>();
    const auto buildings = world->GetObjects<Gameplay::Buildings::UnlockBuildingFlow>();
    // An empty list would let the loop below pass without looking at a building. No frame runs
    // between the press and this check, so the unlocking has to happen within the press.
    ASSERT_FALSE(buildings.empty());
    for (auto* building : buildings)
        EXPECT_EQ(building->GetState(), Gameplay::Buildings::UnlockBuildingStates::Unlocked);
}

TEST_F(LevelCheatsTest, FillingAddsTheAskedEntriesEachPressAndAfterALevelLoadAButtonRunsOnce) {
    StartupHarness run(_data.Path());
    Boot(run);
    {
        // The capture lives in its own block and ends before the level load. The three presses
        // with 0, 100 and 100 asked must report 0, 100 and 200, so entries add up instead of
        // replacing the earlier ones.
        LogCapture log;
        CheatOptions::Current()->SetFillingAmount(0);
        Press(run, "Filling_Persistence_Level");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PersistenceLevelCount: 0")) << "nothing asked, nothing filled";
        CheatOptions::Current()->SetFillingAmount(100);
        Press(run, "Filling_Persistence_Level");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PersistenceLevelCount: 100"));
        Press(run, "Filling_Persistence_Level");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PersistenceLevelCount: 200"));
    }
    Press(run, "Level_2");
    // The scene name alone is not enough: the load has to be over and the new level's player
    // present before the helpers read from its container.
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Level_2" && !run.Levels().IsLoading() && Player(run); }, 20000));
    run.Step(5);
    const int wood = Amount(run, "Wood");
    Press(run, "Consumable_Add");
    // Both amounts come from the new level's ledger. A press that reached it twice would add 20
    // instead of 10.
    EXPECT_EQ(Amount(run, "Wood"), wood + 10) << "the old level's handler is gone";
}

TEST_F(LevelCheatsTest, LeftShiftSpeedsThePlayerOnlyInADebugBuildAndItsReleaseRestoresTheSpeed) {
    StartupHarness run(_data.Path());
    // Set before the boot, so code that reads the flag while the level starts already finds a
    // debug build.
    run.Application().SetIsDebugBuild(true);
    Boot(run);
    auto* motion = Player(run)->Motion();
    const float walk = motion->GetSpeed();
    run.Keyboard().SetKey(Project::Cheats::PlayerCheat::SpeedKey, true);
    run.Step(2);
    EXPECT_FLOAT_EQ(motion->GetSpeed(), Project::Cheats::PlayerCheat::SpeedKeySpeed);
    run.Keyboard().SetKey(Project::Cheats::PlayerCheat::SpeedKey, false);
    run.Step(2);
    EXPECT_FLOAT_EQ(motion->GetSpeed(), walk);
    // A cheat that wrote its remembered walking speed in every frame would undo this value within
    // the three steps.
    motion->SetSpeed(5.5f);
    run.Step(3);
    EXPECT_FLOAT_EQ(motion->GetSpeed(), 5.5f) << "an upgrade's speed stands while the key is up";
}

TEST_F(LevelCheatsTest, ManualHoldsEverySaveAndSaveWritesBothStoragesLeavingThemPaused) {
    StartupHarness run(_data.Path());
    Boot(run);
    // Lets the saves begun by the boot finish first. Otherwise their files could change after the
    // snapshot and look like writes made in manual mode.
    Settle(run);
    Press(run, "Manual");
    const auto before = Files();
    auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
    // Gives the storages something to save. Without a change, an empty list of written files would
    // say nothing about the pause.
    ledger->ChangeAmount("Wood", 7, Consumables::TransactionSource("Test", "Test"));
    run.Application().RaisePause(true);
    run.Step(5);
    run.Application().RaisePause(false);
    Settle(run);
    EXPECT_TRUE(Written(before).empty()) << "paused storages write nothing, also on an app pause";

    Press(run, "Save");
    Settle(run);
    // Compared with the snapshot from before the ledger change, so it holds what the Save button
    // wrote. Both prefixes must appear, one for each storage.
    const auto written = Written(before);
    EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const std::string& f) { return f.starts_with("save_shared_"); }));
    EXPECT_TRUE(std::any_of(written.begin(), written.end(), [](const std::string& f) { return f.starts_with("save_levels_"); }));
    // A fresh baseline: measured against `before`, the files of the Save press would still count
    // as written in the checks that follow.
    const auto saved = Files();
    ledger->ChangeAmount("Wood", 3, Consumables::TransactionSource("Test", "Test"));
    run.Step(5);
    Settle(run);
    EXPECT_TRUE(Written(saved).empty()) << "still manual after the save";

    Press(run, "Auto");
    // Checked before another frame runs, so leaving manual mode is kept apart from the write that
    // the next change brings.
    EXPECT_TRUE(Written(saved).empty()) << "nothing at once";
    ledger->ChangeAmount("Wood", 1, Consumables::TransactionSource("Test", "Test"));
    run.Step(5);
    Settle(run);
    EXPECT_FALSE(Written(saved).empty()) << "the next change is written";

    // The copies are recognised by names that are not in this snapshot. Ordinary saves rewritten
    // in the meantime keep their names and are not counted.
    const auto beforeCopy = Files();
    Press(run, "CopySaveFile");
    Settle(run);
    int oldFiles = 0;
    for (const auto& [name, time] : Files())
        if (!beforeCopy.contains(name)) {
            ++oldFiles;
            // Unpacks the copy with the system's gzip, which has to be installed where the tests
            // run. The first character must be '[', so the content is a JSON array.
            const auto json = Shell("gzip -dc '" + (_data.Path() / name).string() + "'");
            ASSERT_TRUE(json.has_value()) << name;
            EXPECT_EQ(json->front(), '[') << name;
        }
    EXPECT_EQ(oldFiles, 2) << "one old file per storage";
    Press(run, "CopySaveFileClipboard");
}

TEST_F(LevelCheatsTest, CheatPointsGiveTheirRowsMoveThePlayerAndJumpTheShippedChain) {
    StartupHarness run(_data.Path());
    Boot(run);
    Utils::Tutorial::TutorialFlow* runner = Runner(run);
    ASSERT_NE(runner, nullptr);
    // The index is below zero until a step runs. Reading it earlier would give a `firstStep` that
    // the comparisons below could not use.
    ASSERT_TRUE(run.RunUntil([&] { return runner->CurrentTutorialStepIndex() >= 0; }, 1000)) << "the chain's first step runs";
    const int firstStep = runner->CurrentTutorialStepIndex();
    const int wood = Amount(run, "Wood");
    const int stone = Amount(run, "Stone");
    const glm::vec3 start = Player(run)->GetTransform()->Position();
    Press(run, "StartPoint_Change");
    // The gifts may arrive some frames after the press, so the wood is awaited. The stone is then
    // checked at once and has to come with it.
    ASSERT_TRUE(run.RunUntil([&] { return Amount(run, "Wood") == wood + 50; }, 60));
    EXPECT_EQ(Amount(run, "Stone"), stone + 30);
    run.Step(5);
    EXPECT_LT(glm::distance(Player(run)->GetTransform()->Position(), start), 1.0f) << "the start point moves no one";
    EXPECT_EQ(runner->CurrentTutorialStepIndex(), firstStep) << "the start point leaves the chain alone";

    // The Backpack row sets a backpack held higher back to its first level.
    auto equipments = run.LevelContainer()->Resolve<Gameplay::Combat::EquipmentsService>();
    // Levels count from zero here: 2 is the third level, and the first level expected after the
    // press reads as 0.
    ASSERT_TRUE(equipments->TryEquipmentLevelChange("Backpack", 2));
    const auto* backpack = run.LevelContainer()->Resolve<Gameplay::Combat::EquipmentsData>()->GetData("Backpack");
    Gameplay::Combat::WeaponAgent* agent = nullptr;
    ASSERT_TRUE(Player(run)->TryGet(agent));
    const size_t weapons = agent->Weapons().size();
    Press(run, "EndPoint_Change");
    ASSERT_TRUE(run.RunUntil([&] { return agent->Weapons().size() == weapons + 1; }, 60)) << "the Axe row adds the weapon";
    EXPECT_EQ(equipments->GetEquipmentLevel(*backpack->Id()).Value(), 0);

    // The point names a slot of the whole chain; a shorter chain clamps it to its last step.
    const auto points = run.LevelContainer()->Resolve<World::WorldObjectsService>()->GetObjects<Project::Cheats::TargetCheatFlow>();
    const auto end = std::find_if(points.begin(), points.end(), [](auto* point) { return point->GetGameObject()->Name() == "CheatPoint_End"; });
    ASSERT_NE(end, points.end());
    const int steps = int(runner->Steps().size());
    // With 10 steps, an override of 4 gives 4 and the wait is for step 5. An override of 20 is cut
    // to 9; no step 10 exists, so the wait is for the end of the chain.
    const int through = std::min((*end)->Config().TutorialOverride, steps - 1);
    // The target has to lie beyond the current step, or the wait below could succeed without a
    // jump.
    ASSERT_GT(through, firstStep);
    ASSERT_TRUE(run.RunUntil([&] { return through + 1 < steps ? runner->CurrentTutorialStepIndex() == through + 1 : runner->IsChainEnded(); }, 600))
        << "on with the step after " << through << ", at " << runner->CurrentTutorialStepIndex();
    // Two more frames pass before the position is read, so that a move caused by the tutorial jump
    // would show.
    run.Step(2);
    EXPECT_LT(glm::distance(Player(run)->GetTransform()->Position(), (*end)->GetTransform()->Position()), 1.5f)
        << "the player stands by the road out, and the jump over the chain moves no one";

    const int coins = Amount(run, "Coins");
    Press(run, "FeaturePoint_Change");
    ASSERT_TRUE(run.RunUntil([&] { return Amount(run, "Coins") == coins + 500; }, 60));
}

TEST_F(LevelCheatsTest, EquipmentsChangeFallsBackToTheHeldWeaponAndAddAllGivesTheFirstOnes) {
    StartupHarness run(_data.Path());
    Boot(run);
    Gameplay::Combat::WeaponAgent* agent = nullptr;
    ASSERT_TRUE(Player(run)->TryGet(agent));
    // No equipment goes by this name, which forces the button to fall back on the weapon in the
    // player's hands. The name stays set for both presses below.
    CheatOptions::Current()->SetEquipmentName("Nosuch");
    CheatOptions::Current()->SetEquipmentUpgradeLevel(2);
    ASSERT_EQ(agent->Weapon(), nullptr);
    Press(run, "EquipmentsLevel_Change"); // no weapon held: nothing
    ASSERT_TRUE(agent->TryAddWeapon("Axe"));
    // The carrier takes a weapon out by something to hit: stand by a crate.
    Player(run)->Motion()->Teleport(glm::vec3(4.6f, 0.0f, 0.6f), Player(run)->GetTransform()->Rotation());
    // Adding the axe does not put it in the player's hands. The button has nothing to upgrade
    // until Weapon() is set, so the test waits for that.
    ASSERT_TRUE(run.RunUntil([&] { return agent->Weapon() != nullptr; }, 300));
    Press(run, "EquipmentsLevel_Change");
    EXPECT_EQ(agent->Weapon()->UpgradeLevel().Value(), 1) << "level 2 on the panel is the second level";

    Press(run, "RateUs");
    run.Step(2);
    const auto hud = run.LevelContainer()->Resolve<Gameplay::Hud::GameplayScreenPresenter>();
    const auto& rateUs = hud->Presenter(Gameplay::Hud::HudScreenKind::RateUs);
    EXPECT_TRUE(rateUs && rateUs->IsRunning()) << "the rate-us button opens the prompt whatever its saved state";

    auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
    const auto& catalogue = ledger->Data().GetData();
    std::vector<int> before;
    for (const auto& data : catalogue)
        before.push_back(Amount(run, data.Name()));
    CheatOptions::Current()->SetFillingAmount(2);
    Press(run, "Add_All_Consumables_Shared");
    // At least one entry past the third is needed to show that the rest stay untouched. With a
    // filling amount of 2, entries 0 to 2 rise by 2 and entry 3 onwards by 0.
    ASSERT_GT(catalogue.size(), 3u);
    for (size_t i = 0; i < catalogue.size(); ++i)
        EXPECT_EQ(Amount(run, catalogue[i].Name()), before[i] + (i < 3 ? 2 : 0)) << catalogue[i].Name();
}

TEST_F(LevelCheatsTest, UiDisableHidesTheHudLayersAndASecondPressShowsThemAgain) {
    StartupHarness run(_data.Path());
    Boot(run);
    Engine::DiContainer& level = *run.LevelContainer();
    Engine::CanvasGroup* hud = level.Resolve<Gameplay::Hud::GameplayScreen>()->CanvasGroup();
    Engine::CanvasGroup* task = level.Resolve<Gameplay::Tutorial::TutorialScreenPresenter>()->Screen().CanvasGroup();
    Engine::CanvasGroup* joystick = level.Resolve<Gameplay::Player::PlayerInputPresenter>()->View().CanvasGroup();
    Engine::Transform* arrows = level.Resolve<Gameplay::Indicators::ArrowsPool>()->DefaultParentWhenShowed();
    // Stops before the pointers are used, and prints the four as flags so that the failure shows
    // which one is null.
    ASSERT_TRUE(hud && task && joystick && arrows) << bool(hud) << bool(task) << bool(joystick) << bool(arrows);
    Engine::GameObject* adOfferVfx = level.Resolve<Gameplay::Hud::GameplayScreen>()->AdOfferButton()->VfxObject();
    ASSERT_NE(adOfferVfx, nullptr);
    // The three canvas groups are hidden through their alpha, the arrows and the advert effect
    // through their active flag. The checks follow without a frame in between, so the press has to
    // apply both kinds itself.
    Press(run, "UI_Disable");
    EXPECT_FALSE(adOfferVfx->ActiveSelf()) << "the ad offer's effect goes with the HUD";
    EXPECT_EQ(hud->Alpha(), 0.0f);
    EXPECT_EQ(task->Alpha(), 0.0f);
    EXPECT_EQ(joystick->Alpha(), 0.0f);
    EXPECT_FALSE(arrows->GetGameObject()->ActiveSelf());
    Press(run, "UI_Disable");
    EXPECT_TRUE(adOfferVfx->ActiveSelf());
    EXPECT_EQ(hud->Alpha(), 1.0f);
    EXPECT_EQ(task->Alpha(), 1.0f);
    EXPECT_EQ(joystick->Alpha(), 1.0f);
    EXPECT_TRUE(arrows->GetGameObject()->ActiveSelf());

    LogCapture log;
    Press(run, "AD_Disable");
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "[Cheats]")) << "the level has its interstitial service";
    // Set through the options object instead of a button. The level's service has to report the
    // new value at once.
    CheatOptions::Current()->SetTutorialInfoEnable(true);
    EXPECT_TRUE(level.Resolve<Gameplay::Tutorial::ITutorialCheatInfo>()->IsTutorialInfoEnabled());
}

TEST_F(LevelCheatsTest, AdDisableKeepsTheDueInterstitialFromShowing) {
    // The test moves this clock by hand, so the time until the interstitial is due passes without
    // real waiting. Boot starts the harness without a clock, which is why the start is written out
    // here.
    auto clock = std::make_shared<Engine::FakeUtcClock>();
    StartupHarness run(_data.Path());
    run.Start({}, SoonInterstitialConfigs(), clock);
    ASSERT_TRUE(run.RunUntilStarted());
    ASSERT_TRUE(run.RunUntil([&] { return Player(run) != nullptr; }, 600));
    // The interstitial runs once the player carries the level's inventory weapon.
    Gameplay::Combat::WeaponAgent* agent = nullptr;
    ASSERT_TRUE(Player(run)->TryGet(agent));
    ASSERT_TRUE(agent->TryAddWeapon("Axe"));
    // Pressed before the clock is advanced, so the advert cannot come due while the cheat is still
    // off.
    Press(run, "AD_Disable");
    // Twice the time the shown advert takes to come and be paid for.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        clock->Advance(std::chrono::microseconds(16667));
        run.Step();
        // Background work has to finish before the next frame. Otherwise the fake time would run
        // ahead of the worker threads, and the advert might not be loaded within these frames.
        while (!Engine::ThreadPool::Shared().IsIdle())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    bool loaded = false;
    std::ifstream log(_data.Path() / "sdk" / "ad_mediation.jsonl");
    std::string line;
    while (std::getline(log, line)) {
        const auto record = nlohmann::json::parse(line);
        // A record without arguments gets an empty object, its kind then reads as an empty string,
        // and it is skipped like the records of other advert kinds.
        const auto& args = record.contains("args") ? record.at("args") : nlohmann::json::object();
        if (args.value("kind", "") != "interstitial")
            continue;
        // Guards against an empty success: if the log is missing or no interstitial was ever
        // requested, the absence of ShowAd proves nothing and the test fails on this flag.
        loaded = loaded || record.at("call") == "LoadAd";
        EXPECT_NE(record.at("call"), "ShowAd") << line;
    }
    EXPECT_TRUE(loaded) << "an advert was ready to show";
}

TEST_F(LevelCheatsTest, ExpeditionButtonsOpenOnlyAListTheLevelHasAndLevel2LeavesARunningExpedition) {
    StartupHarness run(_data.Path());
    Boot(run);
    {
        LogCapture log;
        Press(run, "Expeditions_Mines_Load");
        Press(run, "Expeditions_Selection_Screen");
        // Has to come before the City press. The capture keeps its lines, so the warning expected
        // there would also match this check.
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "[Cheats]"));
        Press(run, "Expeditions_City_Load");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Cheats] The level has no expedition list 'City'"));
    }
    run.Step(5);
    ASSERT_TRUE(run.EnterExpedition(0));
    run.Step(5);
    Press(run, "Level_2");
    // The level container is part of the condition because the next line uses it without a check.
    // The expedition service asked there is the one of the new level.
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Level_2" && !run.Levels().IsLoading() && run.LevelContainer(); }, 20000));
    EXPECT_FALSE(run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->IsExpedition());
}

} // namespace
} // namespace Tarnvale::Testing
