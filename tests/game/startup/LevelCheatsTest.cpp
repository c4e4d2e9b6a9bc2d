#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugOptions.h"
#include "engine/platform/Keyboard.h"
#include "engine/rx/Disposable.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/cheats/CheatOptions.h"
#include "game/cheats/PlayerCheat.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/startup/standins/StandinCallLog.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Project::Cheats::CheatOptions;

/// The shipped game booted headless into Level_1, the panel's buttons pressed as the console does.
class LevelCheatsTest : public ::testing::Test {
protected:
    void Boot(StartupHarness& run) {
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        ASSERT_TRUE(run.RunUntil([&] { return Player(run) != nullptr; }, 600));
        run.Step(5);
    }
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
    static int Amount(StartupHarness& run, const std::string& name) {
        auto ledger = run.LevelContainer()->Resolve<Consumables::ConsumablesService>();
        int amount = 0;
        ledger->TryGetAmount(*ledger->Data().GetData(name)->Id(), amount);
        return amount;
    }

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

    CheatOptions::Current()->SetConsumableAmount(-5 - (wood + 10));
    Press(run, "Consumable_Add");
    EXPECT_EQ(Amount(run, "Wood"), -5) << "nothing clamps the cheat";

    LogCapture log;
    CheatOptions::Current()->SetConsumableName("Nosuch");
    Press(run, "Consumable_Add");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Cheats]"));

    changes.clear();
    Press(run, "Consumable_Reset_All");
    const auto& catalogue = ledger->Data().GetData();
    EXPECT_EQ(changes.size(), catalogue.size());
    for (const auto& data : catalogue)
        EXPECT_EQ(Amount(run, data.Name()), 0) << data.Name();
    subscription->Dispose();
}

TEST_F(LevelCheatsTest, LiveopsAndTutorialButtonsReachTheirServices) {
    StartupHarness run(_data.Path());
    Boot(run);
    auto calls = run.Resolve<Standins::StandinCallLog>();
    const size_t before = calls->Calls().size();
    Press(run, "Liveops_Activate_AllPacks");
    std::vector<std::string> asked(calls->Calls().begin() + long(before), calls->Calls().end());
    ASSERT_EQ(asked.size(), 12u);
    EXPECT_EQ(asked.front(), "LiveopsService.ActivatePack(firsttimebonus)");
    EXPECT_EQ(asked.back(), "LiveopsService.ActivatePack(junkyardpack)");

    Press(run, "TimeScale_Change");
    Press(run, "TimeScale_Change");
    Press(run, "TimeScale_Change");
    EXPECT_FLOAT_EQ(run.Loop().TimeScale(), 0.1f);
    Press(run, "TimeScale_Change");

    Press(run, "TutorialUnlockAll_Change");
    auto world = run.LevelContainer()->Resolve<World::WorldObjectsService>();
    const auto buildings = world->GetObjects<Gameplay::Buildings::UnlockBuildingFlow>();
    ASSERT_FALSE(buildings.empty());
    for (auto* building : buildings)
        EXPECT_EQ(building->GetState(), Gameplay::Buildings::UnlockBuildingStates::Unlocked);
}

TEST_F(LevelCheatsTest, FillingAddsTheAskedEntriesEachPressAndAfterALevelLoadAButtonRunsOnce) {
    StartupHarness run(_data.Path());
    Boot(run);
    {
        LogCapture log;
        Press(run, "Filling_Persistence_Level");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PersistenceLevelCount: 100"));
        Press(run, "Filling_Persistence_Level");
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PersistenceLevelCount: 200"));
    }
    Press(run, "Level_2");
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Level_2" && !run.Levels().IsLoading() && Player(run); }, 1200));
    run.Step(5);
    const int wood = Amount(run, "Wood");
    Press(run, "Consumable_Add");
    EXPECT_EQ(Amount(run, "Wood"), wood + 10) << "the old level's handler is gone";
}

TEST_F(LevelCheatsTest, LeftShiftSpeedsThePlayerOnlyInADebugBuildAndItsReleaseRestoresTheSpeed) {
    StartupHarness run(_data.Path());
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
    motion->SetSpeed(5.5f);
    run.Step(3);
    EXPECT_FLOAT_EQ(motion->GetSpeed(), 5.5f) << "an upgrade's speed stands while the key is up";
}

} // namespace
} // namespace Tarnvale::Testing
