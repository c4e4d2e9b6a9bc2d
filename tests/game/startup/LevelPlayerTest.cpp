/*
 * Drives the player of the booted Level_1 and checks walking, the camera, the speed upgrade, the
 * spawn checkpoint and the damage effect. Boot brings a harness to a spawned player with the
 * opening guidance settled. Each test owns its harness, because two of them run the game twice
 * over the same data folder: the first run is paused to save and destroyed, and the second must
 * show the saved state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/player/spawner/PlayerSpawner.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Player::PlayerFlow;

/// The shipped game booted headless into Level_1, with its player spawned.
class LevelPlayerTest : public ::testing::Test {
protected:
    void Boot(StartupHarness& run) {
        run.Start();
        ASSERT_TRUE(run.RunUntilStarted());
        ASSERT_TRUE(run.Startup().IsCompleted());
        ASSERT_TRUE(run.RunUntil([&] { return FindPlayer(run) != nullptr; }, 600));
        // Kept before the guidance is settled, because that involves a walk. Tests about the spawn
        // place use this value, while tests about walking measure from the position after Boot.
        _spawn = FindPlayer(run)->GetTransform()->Position();
        // The chain's joystick lesson is passed with a short walk.
        ASSERT_TRUE(run.RunUntilGuidanceSettled());
        run.Step(10);
    }
    // Returns null until the level's container, its world service and the player exist, so Boot
    // can poll it from the first step on.
    static PlayerFlow* FindPlayer(StartupHarness& run) {
        Engine::DiContainer* level = run.LevelContainer();
        auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
        return world ? world->FindFirstOrDefault<PlayerFlow>() : nullptr;
    }
    // Looks at the root objects of the loaded scenes only and returns null when no root has the
    // name. Deeper objects are reached with Find on the result, as with Level_1 and then
    // World/PlayerSpeedUpgrade.
    static Engine::Transform* FindNamed(StartupHarness& run, const std::string& name) {
        for (Engine::Scene* scene : run.Scenes().LoadedScenes())
            for (Engine::GameObject* root : scene->GetRootGameObjects())
                if (root->Name() == name)
                    return root->GetTransform();
        return nullptr;
    }

    // Outlives the harnesses of a test, which is what lets a second run read the first one's
    // saves.
    TempDir _data;
    glm::vec3 _spawn{0.0f};
};

TEST_F(LevelPlayerTest, TheWalkSpeedFollowsTheLevelsSpeedUpgradeAndItsRaiseIsKept) {
    LogCapture log;
    {
        // The inner scope ends this run before the next one opens the same folder. The log capture
        // is already running, so errors raised during the boot are caught too.
        StartupHarness run(_data.Path());
        Boot(run);
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "no speed upgrade")) << "the level places it";
        PlayerFlow* player = FindPlayer(run);
        EXPECT_FLOAT_EQ(player->Motion()->GetSpeed(), 5.0f);
        auto* upgrade = FindNamed(run, "Level_1")->Find("World/PlayerSpeedUpgrade")->GetGameObject()->GetComponent<Gameplay::Combat::UpgradeFlow>();
        ASSERT_NE(upgrade, nullptr);
        upgrade->Upgrade();
        EXPECT_FLOAT_EQ(player->Motion()->GetSpeed(), 5.5f);
        // The pause is what makes the storages save; the raise from 5.0 to 5.5 has to reach the
        // folder before this run ends.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    StartupHarness again(_data.Path());
    Boot(again);
    EXPECT_FLOAT_EQ(FindPlayer(again)->Motion()->GetSpeed(), 5.5f) << "the saved level";
}

TEST_F(LevelPlayerTest, ThePointerHeldAboveItsPressWalksThePlayerAwayFromTheCameraPlacedOnIt) {
    StartupHarness run(_data.Path());
    Boot(run);
    PlayerFlow* player = FindPlayer(run);
    const glm::vec3 start = player->GetTransform()->Position();
    EXPECT_NEAR(_spawn.x, 0.0f, 0.05f) << "spawned at the camp";
    EXPECT_NEAR(_spawn.z, 0.0f, 0.05f);
    auto cameras = run.LevelContainer()->Resolve<Gameplay::Interaction::CameraProvider>();
    EXPECT_EQ(cameras->PlayerCamera()->Follow(), player->GetTransform());
    // Placed on the player with the offset it had to its anchor (the brain moves it in a window).
    const glm::vec3 offset = cameras->PlayerCamera()->GetTransform()->Position() - start;
    EXPECT_NEAR(offset.x, 0.0f, 0.05f);
    EXPECT_NEAR(offset.y, 14.0f, 0.1f);
    EXPECT_NEAR(offset.z, -8.75f, 0.1f);

    // The press sets the origin and gets a step of its own; the second event, 100 higher with the
    // pointer still down, is then a drag away from that origin.
    run.Pointer().ProcessPointer(0, {150, 200}, true);
    run.Step();
    run.Pointer().ProcessPointer(0, {150, 300}, true);
    run.Step(120);
    // 100 fixed steps of 0.02 s are 2 s, which at speed 5 gives 10 units. One fixed step covers
    // 0.1, so the tolerance of 0.6 allows six steps more or less. The direction is +z because the
    // camera sits at -8.75 on that axis.
    const glm::vec3 walked = player->GetTransform()->Position() - start;
    EXPECT_NEAR(walked.z, 10.0f, 0.6f) << "100 fixed steps of 0.02 s at speed 5";
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);
    run.Pointer().ProcessPointer(0, {150, 300}, false);
}

TEST_F(LevelPlayerTest, TheWKeyWalksThePlayerTheSameWay) {
    StartupHarness run(_data.Path());
    Boot(run);
    PlayerFlow* player = FindPlayer(run);
    const glm::vec3 start = player->GetTransform()->Position();
    run.Keyboard().SetKey("W", true);
    // The same 120 steps as in the pointer test and the same 10 units expected, so a held key must
    // give the full walking speed.
    run.Step(120);
    run.Keyboard().SetKey("W", false);
    run.Step();
    const glm::vec3 walked = player->GetTransform()->Position() - start;
    EXPECT_NEAR(walked.z, 10.0f, 0.6f);
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);
}

TEST_F(LevelPlayerTest, TheRoadOutCheckpointIsSavedWithTheLevelAndTheNextRunStartsThere) {
    {
        StartupHarness run(_data.Path());
        Boot(run);
        PlayerFlow* player = FindPlayer(run);
        // Teleporting replaces the walk to the checkpoint, and the steps after it let the spawner
        // notice the player's new place.
        player->Motion()->Teleport({0, 0, 13}, glm::quat(1, 0, 0, 0));
        run.Step(5);
        auto* spawner = FindNamed(run, "Level_1")->Find("World/PlayerSpawner")->GetGameObject()
                            ->GetComponent<Gameplay::Player::PlayerSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->SavedIndex(), 2);
        // Put away as a phone would: both storages save; the run's end waits for the writes.
        run.Application().RaisePause(true);
        run.Step(2);
    }
    // Opened only after the scope above has closed, since the end of the run waits for the file
    // writes.
    std::ifstream file(_data.Path() / "save_levels_1_WorldObject.json");
    ASSERT_TRUE(file) << "the level's WorldObject save file";
    std::stringstream text;
    text << file.rdbuf();
    // The raw text is searched instead of parsed, so the test depends on the component's name and
    // the start of its id but not on the layout of the file.
    EXPECT_NE(text.str().find("PlayerSpawner"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("7c1e4b2a"), std::string::npos) << "under the spawner's id";

    StartupHarness again(_data.Path());
    Boot(again);
    const glm::vec3 at = FindPlayer(again)->GetTransform()->Position();
    EXPECT_NEAR(at.x, 0.0f, 0.05f);
    // The camp is at z 0, so 13 can only come from the checkpoint saved by the first run.
    EXPECT_NEAR(at.z, 13.0f, 0.1f);
}

TEST_F(LevelPlayerTest, ADropOfThePlayersHealthFlashesTheDamageEffectAndARiseDoesNot) {
    StartupHarness run(_data.Path());
    Boot(run);
    PlayerFlow* player = FindPlayer(run);
    Gameplay::Combat::Health* health = nullptr;
    ASSERT_TRUE(player->TryGet(health));
    auto* volume = FindNamed(run, "DamageVolume")->GetGameObject()->GetComponent<Engine::PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    // Gives the later drop a known value to fall from; the steps after it let anything this first
    // change sets off die away.
    health->HealthProp().SetValue(100);
    run.Step(30);
    health->HealthProp().SetValue(90);
    run.Step(3);
    EXPECT_GT(volume->Weight(), 0.0f) << "100 -> 90";
    run.Step(60);
    // Fatal on purpose: the rise below is judged by a weight of zero, which says nothing unless
    // the flash from 100 to 90 has faded completely first.
    ASSERT_EQ(volume->Weight(), 0.0f);
    health->HealthProp().SetValue(100);
    run.Step(3);
    EXPECT_EQ(volume->Weight(), 0.0f) << "90 -> 100";
}

} // namespace
} // namespace Tarnvale::Testing
