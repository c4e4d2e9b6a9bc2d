/*
 * Plays the boss fight of the second Mines expedition (index 1) on a harness that boots the game
 * with a fake clock and a temporary data folder. The tests put damage straight onto the boss's
 * health, then step the game until minions, reward or bar react. EnterTheCavern does the walk in
 * and hands back a CavernFight whose pointers belong to the loaded level, so a new visit needs a
 * new call. Two endings are told apart: leaving the expedition clears the boss's death, while a
 * restart from the same data folder keeps it.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/enemies/ExpeditionsBoss.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MinesEntranceDoor.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionsBossZoneFlowMilitary;

// The persisted identity of the Mines expedition entry. The parse result is dereferenced
// unchecked, so this must stay a well-formed GUID.
constexpr const char* kMinesBossEntryGuid = "da46207de5af43a39140d70b7ca254d3";

// Enters through ExpeditionsService itself instead of the harness's EnterExpedition, then follows
// the fight in order: bar, minions below half health, death, reward.
TEST(LevelExpeditionBossZone, TheMinesBossExpeditionShowsTheCavernFightFromTheBarToTheRewardsReveal) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    ASSERT_TRUE(run.RunUntilStarted());
    OpenMinesEntranceDoor(*run.LevelContainer());
    auto expeditions = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
    expeditions->LoadExpedition(1, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesBossEntryGuid),
                                                                              Persistence::PersistenceType::Expedition));
    // The container is dereferenced right after this wait, so the wait asks for it as well as for
    // the scene name and the end of loading.
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); }));
    // The chain's puzzle slots wait for puzzles the fight does not play.
    ASSERT_TRUE(run.StartChainAt("Expedition"));
    auto& world = *run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* zones = world.FindRegisteredFirstOrDefault<Gameplay::Expeditions::ExpeditionZoneSelectionFlow>();
    ASSERT_NE(zones, nullptr);
    // Expedition 1 selects the zone at index 1, so the zone at index 0 must be off.
    EXPECT_FALSE(zones->Zones()[0]->ActiveSelf()) << "Tunnels";
    EXPECT_TRUE(zones->Zones()[1]->ActiveSelf()) << "Cavern";
    auto* zone = world.FindRegisteredFirstOrDefault<ExpeditionsBossZoneFlowMilitary>();
    ASSERT_NE(zone, nullptr);
    Gameplay::Combat::EnemySpawnerFlow* boss = zone->GetSpawner();
    ASSERT_TRUE(run.RunUntil([&] { return !boss->Objects().empty() && zone->HealthBar() != nullptr; }, 1200)) << "the Brute and its bar";
    EXPECT_TRUE(zone->HealthBar()->IsRunning());
    auto* health = boss->Objects().front()->Get<Gameplay::Combat::Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->MaxHealth(), 600.0f);
    // 600 - 301 leaves 299, one point under the half of 300 that brings the minions.
    health->ApplyDamage(nullptr, 301);
    // The size is tested before the first spawner is read, since the list may still be empty while
    // the wait polls.
    ASSERT_TRUE(run.RunUntil([&] { return zone->MinionSpawners().size() == 2 && !zone->MinionSpawners()[0]->Objects().empty(); }, 1200))
        << "below half the minions come";
    // The remaining 299 points bring the health to exactly 0.
    health->ApplyDamage(nullptr, 299);
    ASSERT_TRUE(run.RunUntil([&] { return boss->DiedCount() == 1; }, 1500)) << "the Brute is removed";
    // The reward is inactive until the boss falls, so the search passes true to take in inactive
    // children.
    auto* reward = zone->GetGameObject()->GetComponentInChildren<Gameplay::Pickup::PickupFlow>(true);
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return reward->GetGameObject()->ActiveSelf(); }, 120)) << "the reward shows";
    EXPECT_EQ(zone->HealthBar(), nullptr) << "the bar stopped";
}

/// The Cavern's fight of Mines expedition 1 entered from the camp: the zone, its Brute and the reward.
struct CavernFight {
    ExpeditionsBossZoneFlowMilitary* zone = nullptr;
    Gameplay::Combat::EnemySpawnerFlow* boss = nullptr;
    Gameplay::Pickup::PickupFlow* reward = nullptr;
    Gameplay::Combat::Health* health = nullptr;
};

// Fills the fields as far as the entry gets: a wrong scene leaves them all null, a missing zone
// leaves the rest null, and a boss or bar that doesn't come within the limit leaves health null.
// Callers therefore assert health first, which also proves zone and boss; reward needs its own
// check. The checks are EXPECT because ASSERT can't be used in a function that returns a value.
CavernFight EnterTheCavern(StartupHarness& run) {
    CavernFight fight;
    OpenMinesEntranceDoor(*run.LevelContainer());
    EXPECT_TRUE(run.EnterExpedition(1));
    if (run.SceneName() != "Mines")
        return fight;
    // The chain's puzzle slots wait for puzzles the fight does not play.
    EXPECT_TRUE(run.StartChainAt("Expedition"));
    auto& world = *run.LevelContainer()->Resolve<World::WorldObjectsService>();
    fight.zone = world.FindRegisteredFirstOrDefault<ExpeditionsBossZoneFlowMilitary>();
    if (!fight.zone)
        return fight;
    fight.boss = fight.zone->GetSpawner();
    fight.reward = fight.zone->GetGameObject()->GetComponentInChildren<Gameplay::Pickup::PickupFlow>(true);
    if (run.RunUntil([&] { return !fight.boss->Objects().empty() && fight.zone->HealthBar() != nullptr; }, 1200))
        fight.health = fight.boss->Objects().front()->Get<Gameplay::Combat::Health>();
    return fight;
}

// Two visits in one session, each with its own CavernFight, since the first visit's objects go
// with the scene that is left.
TEST(LevelExpeditionBossZone, LeftAfterTheBruteFellAndEnteredAgainTheBruteIsBackWithItsBarAndTheRewardHiddenUntilItFallsAgain) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    ASSERT_TRUE(run.RunUntilStarted());
    CavernFight first = EnterTheCavern(run);
    ASSERT_NE(first.health, nullptr) << "the first visit's Brute";
    ASSERT_NE(first.reward, nullptr);
    first.health->ApplyDamage(nullptr, 600);
    ASSERT_TRUE(run.RunUntil([&] { return first.reward->GetGameObject()->ActiveSelf(); }, 1500)) << "beaten, the reward shows";

    auto leave = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>()->LeaveExpedition(false);
    // The task is let go; the wait below sees the leave finish by the camp being loaded.
    leave.Forget();
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Level_1" && !run.Levels().IsLoading() && run.LevelContainer(); }));

    // Opened after the first visit, so the warning check concerns the second one.
    LogCapture log;
    CavernFight again = EnterTheCavern(run);
    ASSERT_NE(again.health, nullptr) << "the Brute is back, with its bar";
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Boss not found"));
    EXPECT_EQ(again.boss->DiedCount(), 0) << "the first visit's death was cleared on leaving";
    EXPECT_EQ(again.health->HealthProp().Value(), 600.0f);
    ASSERT_NE(again.reward, nullptr);
    EXPECT_FALSE(again.reward->GetGameObject()->ActiveSelf()) << "hidden while the Brute lives";
    // Again 600 - 301 = 299, under half, so the minions must come while the reward stays hidden.
    again.health->ApplyDamage(nullptr, 301);
    ASSERT_TRUE(run.RunUntil([&] { return !again.zone->MinionSpawners().empty() && !again.zone->MinionSpawners()[0]->Objects().empty(); },
                             1200))
        << "the minions come again";
    EXPECT_FALSE(again.reward->GetGameObject()->ActiveSelf());
    again.health->ApplyDamage(nullptr, 299);
    ASSERT_TRUE(run.RunUntil([&] { return again.reward->GetGameObject()->ActiveSelf(); }, 1500)) << "and the reward once it falls";
}

TEST(LevelExpeditionBossZone, TheGameStoppedInTheMiddleOfTheBrutesFightEndsItWithoutAFailure) {
    TempDir data;
    // Declared outside the block so that it outlives the harness and still holds what is logged
    // while the harness is torn down in mid-fight.
    LogCapture log;
    {
        StartupHarness run(data.Path());
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(run.RunUntilStarted());
        CavernFight fight = EnterTheCavern(run);
        ASSERT_NE(fight.health, nullptr);
        auto* work = fight.boss->Objects().front()->GetGameObject()->GetComponentInChildren<Gameplay::Combat::ExpeditionsBossWork>(true);
        ASSERT_NE(work, nullptr);
        // The weapon is null during the intro, so waiting for it makes sure the fight itself has
        // begun before the shutdown.
        ASSERT_TRUE(run.RunUntil([&] { return work->Weapon() != nullptr; }, 600)) << "past its intro, its club in hand";
        run.Step(60);
    }
    // Checks the lines one by one, so a failure prints the text of the offending line.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("Unobserved task failure"), std::string::npos) << line.text;
}

// The block ends the first run before the second harness starts on the same folder. The first run
// stops inside the expedition without leaving it, so the death is not cleared and comes back from
// the saved data.
TEST(LevelExpeditionBossZone, TheBeatenBrutesRevisitAfterARestartLogsTheWarningAndShowsNoBar) {
    TempDir data;
    {
        StartupHarness run(data.Path());
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        ASSERT_TRUE(run.RunUntilStarted());
        CavernFight fight = EnterTheCavern(run);
        ASSERT_NE(fight.health, nullptr);
        fight.health->ApplyDamage(nullptr, 600);
        ASSERT_TRUE(run.RunUntil([&] { return fight.reward->GetGameObject()->ActiveSelf(); }, 1500));
        // Both storages written, as the app's pause writes them before it is killed.
        run.Application().RaisePause(true);
        run.Step(2);
        // The condition is never true, so this just runs to its limit of 30 and its result is not
        // checked.
        run.RunUntil([] { return false; }, 30);
    }
    LogCapture log;
    StartupHarness restarted(data.Path());
    restarted.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    ASSERT_TRUE(restarted.RunUntilStarted());
    // No entry call here: the saved state alone must bring the player back to the Mines.
    ASSERT_TRUE(restarted.RunUntil(
        [&] { return restarted.SceneName() == "Mines" && !restarted.Levels().IsLoading() && restarted.LevelContainer(); }))
        << "the restart comes back to the expedition";
    ASSERT_TRUE(restarted.RunUntil([&] { return log.Contains(Engine::LogLevel::Warning, "Boss not found"); }, 600));
    auto& world = *restarted.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* zone = world.FindRegisteredFirstOrDefault<ExpeditionsBossZoneFlowMilitary>();
    ASSERT_NE(zone, nullptr);
    // Thirty more steps after the warning give a late bar or a late spawn the chance to show up
    // before both are checked.
    restarted.Step(30);
    EXPECT_EQ(zone->HealthBar(), nullptr);
    EXPECT_TRUE(zone->GetSpawner()->Objects().empty()) << "the Brute stays beaten";
}

} // namespace
} // namespace Tarnvale::Testing
