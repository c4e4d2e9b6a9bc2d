/*
 * Drives a running player through a stepped game loop and checks how it walks, falls, stops and
 * takes its speed. Most tests build a PlayerLevel, register a speed upgrade object in it and then
 * add the player, because the player looks that object up by id when it starts to run. HoldUp
 * leaves a pointer dragged upward, later loop steps turn it into motion, and the tests compare
 * position, velocity, animation state or weapon counters before and after. Two tests skip the
 * running player and provoke start-up errors instead, one from the run's result and one from
 * adding the player to the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Rotation.h"
#include "game/world/IKnockback.h"
#include "game/world/IUpgradeLevelSource.h"
#include "game/world/IWeaponCarrier.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Player::Testing {
namespace {

/// Fixed steps of the 60 fps loop in `seconds`.
int FramesFor(float seconds) { return int(std::lround(seconds / PlayerLevel::kFrame)); }

/// A weapon carrier whose weapon records pauses and resumes.
class RecordingWeapon : public World::WorldObjectComponentBase, public World::IWeaponCarrier, public World::IWeaponAttack {
public:
    // Set it while the player is being built, as AWeaponThatAttacksWhileMovingIsNeverPaused does,
    // so that the value is there from the first step.
    bool attackWhileMoving = false;
    int pauses = 0;
    int resumes = 0;
    // The component is its own attack, so pauses and resumes land in the counters of the same
    // object. The cast is needed because the interface asks for a mutable attack from a const
    // method.
    World::IWeaponAttack* CurrentWeaponAttack() const override { return const_cast<RecordingWeapon*>(this); }
    bool AttackWhileMoving() const override { return attackWhileMoving; }
    void PauseAttack() override { ++pauses; }
    void ResumeAttack() override { ++resumes; }
};

// Reports a knockback in progress for as long as running stays true.
class RunningKnockback : public World::WorldObjectComponentBase, public World::IKnockback {
public:
    bool running = true;
    bool IsRunning() const override { return running; }
};

/// The speed upgrade's world object with a level the test sets.
class SpeedUpgrade : public World::WorldObjectFlow, public World::IUpgradeLevelSource {
public:
    Engine::ReactiveProperty<int> level{0};
    const Engine::IReadOnlyReactiveProperty<int>& StoredLevelProperty() const override { return level; }
};

// Id, id provider and stored level are in place before AddObject, so the registry receives a
// complete object. The scene object owns the returned component; the caller only borrows it, for
// example to change the level later.
SpeedUpgrade* AddSpeedUpgrade(PlayerLevel& level, int stored) {
    Engine::GameObject* object = level.root->CreateChild("SpeedUpgrade");
    auto* id = object->AddComponent<World::WorldObjectIdProvider>();
    id->SetId(level.speedUpgradeId);
    auto* upgrade = object->AddComponent<SpeedUpgrade>();
    upgrade->SetIdProvider(id);
    upgrade->level.SetValue(stored);
    level.registry->AddObject(*upgrade);
    return upgrade;
}

// Presses at (100, 100) and drags 100 units up one frame later, so press and drag reach the input
// in separate frames. The pointer is not released, which keeps the joystick held for all steps
// that follow.
void HoldUp(PlayerLevel& level) {
    level.events.ProcessPointer(0, {100, 100}, true);
    level.loop.Step();
    level.events.ProcessPointer(0, {100, 200}, true);
}

// A camera yaw and the unit vector on the ground along which "up" must then walk; yaw 90, for
// instance, gives +X.
struct YawCase {
    std::string name;
    float yaw;
    glm::vec3 along;
};

class CameraYaw : public ::testing::TestWithParam<YawCase> {};

TEST_P(CameraYaw, JoystickUpWalksAwayFromTheCameraOverTheGroundAtTheWalkSpeed) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    // The 45 degree pitch makes the camera look partly into the ground. The expected directions
    // have y = 0, so a walk that followed the raw view direction would miss the distance checked
    // below.
    level.gameCamera->GetTransform()->SetRotation(Engine::Rotation::Euler(45.0f, GetParam().yaw, 0.0f));
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    // A few steps let the player settle on the ground, so that the start position does not include
    // the settling.
    level.loop.Step(3);
    const glm::vec3 start = player->GetTransform()->Position();
    HoldUp(level);
    level.loop.Step(FramesFor(1.0f));
    const glm::vec3 moved = player->GetTransform()->Position() - start;
    // The dot product is the distance covered along the expected direction. One frame at speed 5
    // covers 5/60, about 0.083, so the tolerance of 0.25 allows for about three frames.
    EXPECT_NEAR(glm::dot(moved, GetParam().along), 5.0f, 0.25f) << "one second at speed 5";
    const glm::vec3 flat(moved.x, 0.0f, moved.z);
    EXPECT_NEAR(std::abs(moved.y), 0.0f, 0.1f) << "on the ground (the controller's skin above it)";
    // Taking away the part along the expected direction leaves the sideways drift, which must be
    // close to zero.
    EXPECT_NEAR(glm::length(flat - GetParam().along * glm::dot(flat, GetParam().along)), 0.0f, 0.05f);
    EXPECT_TRUE(player->Motion()->IsMoving().Value());
    // Local +Z is the body's forward. A dot product within 0.001 of 1 allows a deviation of about
    // 2.5 degrees.
    const glm::vec3 facing = player->GetTransform()->Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(facing, GetParam().along), 1.0f, 1e-3f) << "the body turns to the walk";
}

INSTANTIATE_TEST_SUITE_P(PlayerMotion, CameraYaw,
                         ::testing::Values(YawCase{"camera_ahead", 0.0f, {0, 0, 1}},
                                           YawCase{"camera_yawed_90", 90.0f, {1, 0, 0}},
                                           YawCase{"camera_turned_round", 180.0f, {0, 0, -1}}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerMotion, AirborneTheFallSpeedGrowsByGravityEveryStepAndGroundResetsIt) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    // From a height of 30 the first ten frames cannot reach the ground: 0.17 s of free fall covers
    // only about 0.14.
    PlayerFlow* player = level.AddRunningPlayer({0, 30, 0});
    // Each 60 fps frame runs at most one 0.02 s step; count the steps the motion saw.
    for (int frames = 0; frames < 10; ++frames)
        level.loop.Step();
    // A loop time of ten frames, 0.1667 s, holds 8 whole steps of 0.02 s, for a fall speed of
    // -9.81 * 8 * 0.02 = -1.57. The small addend keeps a quotient that rounding left just under a
    // whole number from losing a step.
    const int steps = int(std::floor(level.loop->Time() / PlayerLevel::kStep + 1e-4));
    EXPECT_NEAR(player->Motion()->GravitationalVelocity(), -9.81f * float(steps) * PlayerLevel::kStep, 1e-3f);
    // Falling 30 units takes about 2.5 s, so four seconds end well after the landing.
    level.loop.Step(FramesFor(4.0f));
    EXPECT_EQ(player->Motion()->GravitationalVelocity(), 0.0f) << "on the ground again";
    EXPECT_NEAR(player->GetTransform()->Position().y, 0.0f, 0.1f);
}

TEST(PlayerMotion, BlockedWhileWalkingTheNextStepStandsPlaysIdleAndResumesAPausedWeapon) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    RecordingWeapon* weapon = nullptr;
    PlayerFlow* player =
        level.AddRunningPlayer({0, 0, 0}, [&](Engine::GameObject* object) { weapon = object->AddComponent<RecordingWeapon>(); });
    HoldUp(level);
    level.loop.Step(10);
    ASSERT_TRUE(player->Motion()->IsMoving().Value());
    // Ten frames of walking give one pause: the weapon is told when the walk begins, not on each
    // step.
    EXPECT_EQ(weapon->pauses, 1);
    EXPECT_EQ(player->Motion()->Animations()->State(), Interaction::CreatureAnimations::Walk);

    // The pointer is still held, so from here only the block keeps the player standing. Three
    // frames last 0.05 s, long enough for a motion step to see it.
    auto block = level.input->BlockInput();
    level.loop.Step(3);
    EXPECT_FALSE(player->Motion()->IsMoving().Value());
    EXPECT_EQ(player->Motion()->Animations()->State(), Interaction::CreatureAnimations::Idle);
    EXPECT_EQ(weapon->resumes, 2) << "once at the start, standing, once at the block";
    const glm::vec3 stopped = player->GetTransform()->Position();
    level.loop.Step(10);
    EXPECT_NEAR(glm::length(player->GetTransform()->Position() - stopped), 0.0f, 1e-4f);
    block->Dispose();
}

TEST(PlayerMotion, AWeaponThatAttacksWhileMovingIsNeverPaused) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    RecordingWeapon* weapon = nullptr;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0}, [&](Engine::GameObject* object) {
        weapon = object->AddComponent<RecordingWeapon>();
        weapon->attackWhileMoving = true;
    });
    HoldUp(level);
    level.loop.Step(10);
    ASSERT_TRUE(player->Motion()->IsMoving().Value());
    EXPECT_EQ(weapon->pauses, 0);
    // Not even the resume for standing at the start arrives, unlike with a weapon that has to stop
    // for walking.
    EXPECT_EQ(weapon->resumes, 0);
}

TEST(PlayerMotion, ARunningKnockbackGivesNoJoystickMotion) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    PlayerFlow* player =
        level.AddRunningPlayer({0, 0, 0}, [](Engine::GameObject* object) { object->AddComponent<RunningKnockback>(); });
    level.loop.Step(3);
    const glm::vec3 start = player->GetTransform()->Position();
    HoldUp(level);
    level.loop.Step(20);
    EXPECT_FALSE(player->Motion()->IsMoving().Value());
    EXPECT_NEAR(glm::length(player->GetTransform()->Position() - start), 0.0f, 1e-4f);
}

// A stored upgrade level and the speed it gives. Level 7 lies past the last record and gives that
// record's speed, 6.0, the same as level 2.
struct SpeedCase {
    std::string name;
    int stored;
    float speed;
};

class SpeedLevel : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedLevel, TheWalkSpeedFollowsTheSpeedUpgradesStoredLevel) {
    PlayerLevel level;
    SpeedUpgrade* upgrade = AddSpeedUpgrade(level, GetParam().stored);
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    EXPECT_FLOAT_EQ(player->Motion()->GetSpeed(), GetParam().speed);
    // The player already runs, so the new speed must come through the level property. From 0 the
    // speed rises to 5.5; from 2 or 7 it drops to it.
    upgrade->level.SetValue(1);
    EXPECT_FLOAT_EQ(player->Motion()->GetSpeed(), 5.5f) << "a raise reaches the running player";
}

INSTANTIATE_TEST_SUITE_P(PlayerMotion, SpeedLevel,
                         ::testing::Values(SpeedCase{"first", 0, 5.0f}, SpeedCase{"last", 2, 6.0f},
                                           SpeedCase{"past_the_last_record", 7, 6.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerMotion, WithoutTheSpeedUpgradeObjectTheLevelLogsItsIdAndWalksAtLevelZero) {
    PlayerLevel level;
    // The capture has to exist before the player is added, since the error is logged during that
    // call.
    Tarnvale::Testing::LogCapture log;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    EXPECT_FLOAT_EQ(player->Motion()->GetSpeed(), 5.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, level.speedUpgradeId->StringValue()));
}

TEST(PlayerMotion, AMissingSpeedConfigFailsTheRunWithItsId) {
    PlayerLevel level;
    // The record must be gone before the run starts, because the run resolves it by this id.
    level.configs->records.erase("PlayerSpeedUpgrade");
    AddSpeedUpgrade(level, 0);
    Engine::GameObject* object = level.MakePlayerTemplate(level.root);
    auto* flow = object->GetComponent<PlayerFlow>();
    level.registry->AddObject(*flow);
    auto run = flow->RunAsync();
    // The run fails without waiting for a loop step. The exception is held in the task and
    // surfaces only at GetResult, so RunAsync itself stays outside the try block.
    ASSERT_TRUE(run.IsCompleted());
    try {
        run.GetResult();
        ADD_FAILURE() << "the run went on";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_EQ(std::string(e.what()), "Can not resolve ID = PlayerSpeedUpgrade");
    }
}

TEST(PlayerFlow, APlayerCameraFollowingNothingFailsThePlayersInitNamingTheCamera) {
    PlayerLevel level;
    level.playerCamera->SetFollow(nullptr);
    Engine::GameObject* object = level.MakePlayerTemplate(level.root);
    try {
        // The player's init runs inside AddObject, so the exception comes straight out of this
        // call.
        level.registry->AddObject(*object->GetComponent<PlayerFlow>());
        ADD_FAILURE() << "the player was added";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("PlayerCamera"), std::string::npos) << e.what();
    }
}

TEST(PlayerMotion, AStepUnderTheThresholdDoesNotMoveTheController) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    HoldUp(level);
    level.loop.Step(6);
    auto block = level.input->BlockInput();
    PlayerMotion* motion = player->Motion();
    // A real move first gives the controller a velocity clearly above zero, so that a later change
    // to it would show.
    motion->UpdateMove(1.0f, {0, 0, 1}, PlayerLevel::kStep, false);
    const glm::vec3 velocity = motion->Controller()->Velocity();
    ASSERT_GT(glm::length(velocity), 1.0f);
    // An input of 1e-7 is below the threshold. Exact equality is right here, as nothing may write
    // the velocity again.
    motion->UpdateMove(1e-7f, {0, 0, 1}, PlayerLevel::kStep, false);
    EXPECT_EQ(motion->Controller()->Velocity(), velocity) << "no Move: the last velocity stands";
    block->Dispose();
}

TEST(PlayerMotion, TheSpeedBoosterScalesTheJoystickWalk) {
    PlayerLevel level;
    AddSpeedUpgrade(level, 0);
    level.booster->boost = 1.6f;
    PlayerFlow* player = level.AddRunningPlayer({0, 0, 0});
    level.loop.Step(3);
    const float start = player->GetTransform()->Position().z;
    HoldUp(level);
    level.loop.Step(FramesFor(1.0f));
    // Speed 5 times boost 1.6 gives 8 units in one second.
    EXPECT_NEAR(player->GetTransform()->Position().z - start, 8.0f, 0.4f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player::Testing
