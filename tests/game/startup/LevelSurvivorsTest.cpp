/*
 * Boots the game twice, on separate save folders, and checks what has to happen before a survivor
 * can be unlocked in two scenes. SurvivorLevel does the driving: its constructor starts the
 * harness, enters the expedition when the Mines are asked for, and steps until a survivor is found
 * and running. The test then reads that flow's configuration and unlock state without playing
 * further.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/FakeUtcClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorUnlock.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Combat::SurvivorFlow;
using Gameplay::Combat::SurvivorUnlock;

/// The shipped game booted headless on a fixed clock, in `scene`, its survivor found.
struct SurvivorLevel {
    StartupHarness run;
    SurvivorFlow* survivor = nullptr;

    SurvivorLevel(const std::filesystem::path& data, const std::string& scene) : run(data) {
        run.Start({}, nullptr, std::make_shared<Engine::FakeUtcClock>());
        // Fatal assertions cannot be used in a constructor, so a failed step is recorded and
        // construction goes on; the test asserts on survivor before using it.
        EXPECT_TRUE(run.RunUntilStarted());
        // The Mines are Level_1's expedition, entered as its building would.
        if (scene == "Mines") {
            EXPECT_TRUE(run.EnterExpedition());
        }
        EXPECT_EQ(run.SceneName(), scene);
        // The predicate stores the lookup as it polls, so survivor ends as the flow last found, or
        // null if none turned up within the limit.
        EXPECT_TRUE(run.RunUntil([&] { return (survivor = Find()) != nullptr && survivor->IsRunning(); }, 600));
    }
    // Gives null while there is no level container or no world service, which lets it be polled
    // during a load.
    SurvivorFlow* Find() {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<SurvivorFlow>() : nullptr;
    }
};

TEST(LevelSurvivors, TheMinesScoutWaitsForTheQuestsFiveCreaturesAndLevel1sMechanicForNothing) {
    TempDir data;
    {
        SurvivorLevel mines(data.Path(), "Mines");
        ASSERT_NE(mines.survivor, nullptr);
        ASSERT_TRUE(mines.survivor->ExpeditionConfig().has_value()) << "the Mines are an expedition";
        EXPECT_EQ(mines.survivor->ExpeditionConfig()->QuestEnemies, 5);
        auto* unlock = mines.survivor->Get<SurvivorUnlock>();
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->Type(), Gameplay::Combat::SurvivorUnlockType::Enemy);
        EXPECT_EQ(unlock->GetRemainingEnemies(), 5);
        EXPECT_FALSE(mines.survivor->IsReadyToUnlock());
        EXPECT_EQ(mines.survivor->Config().TargetText, "Creatures everywhere. Clear them out first!");
    }
    // A fresh game: a restart of the first would resume its expedition.
    TempDir fresh;
    SurvivorLevel camp(fresh.Path(), "Level_1");
    ASSERT_NE(camp.survivor, nullptr);
    EXPECT_FALSE(camp.survivor->ExpeditionConfig().has_value());
    EXPECT_TRUE(camp.survivor->IsReadyToUnlock());
    EXPECT_EQ(camp.survivor->Config().StartText, "Hey! Give me a hand?");
}

} // namespace
} // namespace Tarnvale::Testing
