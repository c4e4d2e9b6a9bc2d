#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "game/combat/enemies/EnemySpawnerFlow.h"
#include "game/combat/health/Health.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/expeditions/world/ExpeditionBossZone.h"
#include "game/expeditions/world/ExpeditionWorldFlows.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/presentation/health/HealthBarPresenter.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Expeditions::ExpeditionsBossZoneFlowMilitary;

constexpr const char* kMinesBossEntryGuid = "da46207de5af43a39140d70b7ca254d3";

TEST(LevelExpeditionBossZone, TheMinesBossExpeditionShowsTheCavernFightFromTheBarToTheRewardsReveal) {
    TempDir data;
    StartupHarness run(data.Path());
    run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
    ASSERT_TRUE(run.RunUntilStarted());
    auto expeditions = run.LevelContainer()->Resolve<Gameplay::Expeditions::ExpeditionsService>();
    expeditions->LoadExpedition(1, Persistence::PersistenceId::CreateWithGuid(*Core::Guid::TryParse(kMinesBossEntryGuid),
                                                                              Persistence::PersistenceType::Expedition));
    ASSERT_TRUE(run.RunUntil([&] { return run.SceneName() == "Mines" && !run.Levels().IsLoading() && run.LevelContainer(); }));
    auto& world = *run.LevelContainer()->Resolve<World::WorldObjectsService>();
    auto* zones = world.FindRegisteredFirstOrDefault<Gameplay::Expeditions::ExpeditionZoneSelectionFlow>();
    ASSERT_NE(zones, nullptr);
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
    health->ApplyDamage(nullptr, 301);
    ASSERT_TRUE(run.RunUntil([&] { return zone->MinionSpawners().size() == 2 && !zone->MinionSpawners()[0]->Objects().empty(); }, 1200))
        << "below half the minions come";
    health->ApplyDamage(nullptr, 299);
    ASSERT_TRUE(run.RunUntil([&] { return boss->DiedCount() == 1; }, 1500)) << "the Brute is removed";
    auto* reward = zone->GetGameObject()->GetComponentInChildren<Gameplay::Pickup::PickupFlow>(true);
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(run.RunUntil([&] { return reward->GetGameObject()->ActiveSelf(); }, 120)) << "the reward shows";
    EXPECT_EQ(zone->HealthBar(), nullptr) << "the bar stopped";
}

} // namespace
} // namespace Tarnvale::Testing
