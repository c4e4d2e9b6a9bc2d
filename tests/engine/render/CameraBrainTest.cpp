/*
 * Checks how a CameraBrain picks among virtual cameras and moves the real camera, and how stages
 * work out a virtual camera's position and rotation. An update picks the enabled camera with the
 * highest priority, starts a blend or cuts when the pick changes, and writes the result to the
 * Camera. The tests change priorities or enabled state between updates and pass the time step
 * themselves, so blend weights can be worked out exactly. The stage tests skip the brain and call
 * UpdateState on a virtual camera directly.
 */
#include <gtest/gtest.h>

#include "engine/render/CameraStage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::ExpectNear;
using Tarnvale::Testing::RenderFixture;

namespace {

/// A game camera with a brain, and two virtual cameras placed apart.
struct BrainFixture : RenderFixture {
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;

    // The default is a linear blend of 2 s, which makes the weight simply the elapsed time divided
    // by 2.
    explicit BrainFixture(CameraBlendDefinition blend = {CameraBlendStyle::Linear, 2.0f, {}}) {
        GameObject* game = Object("GameCamera");
        camera = game->AddComponent<Camera>();
        brain = game->AddComponent<CameraBrain>();
        brain->SetDefaultBlend(blend);
        a = Object("VcamA", {0, 0, 0})->AddComponent<VirtualCamera>();
        // With 10 against 5, camera a wins the first pick; tests raise b above it to cause a
        // switch.
        a->SetPriority(10);
        b = Object("VcamB", {10, 0, 0})->AddComponent<VirtualCamera>();
        b->SetPriority(5);
    }
};

TEST(CameraBrain, TheFirstPickCutsToTheHighestPriorityCamera) {
    BrainFixture f;
    // There is no earlier camera to blend from, so the 2 s default blend is not used here.
    f.brain->UpdateBrain(0.1f);
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.a);
    EXPECT_FALSE(f.brain->IsBlending());
    ExpectNear(f.camera->GetTransform()->Position(), {0, 0, 0});
}

TEST(CameraBrain, ALinearBlendIsHalfwayAtHalfTheBlendTime) {
    BrainFixture f;
    f.brain->UpdateBrain(0.1f);
    f.b->SetPriority(20);
    // Picks up the new priority without advancing time, so the blend exists but its weight is
    // still 0.
    f.brain->ManualUpdate();
    ASSERT_TRUE(f.brain->IsBlending());
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.b);
    EXPECT_EQ(f.brain->ActiveBlend()->BlendWeight(), 0.0f);

    // 1 s of a 2 s blend gives weight 0.5, halfway between x = 0 and x = 10.
    f.brain->UpdateBrain(1.0f);
    ASSERT_TRUE(f.brain->IsBlending());
    EXPECT_NEAR(f.brain->ActiveBlend()->BlendWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(f.brain->ActiveBlend()->TimeInBlend(), 1.0f, 1e-5f);
    EXPECT_TRUE(f.brain->ActiveBlend()->Uses(f.a));
    EXPECT_TRUE(f.brain->ActiveBlend()->Uses(f.b));
    ExpectNear(f.camera->GetTransform()->Position(), {5, 0, 0});

    // The second 1 s uses up the blend time, so the blend is dropped and the camera stands exactly
    // at b.
    f.brain->UpdateBrain(1.0f);
    EXPECT_FALSE(f.brain->IsBlending());
    ExpectNear(f.camera->GetTransform()->Position(), {10, 0, 0});
}

TEST(CameraBrain, ABlendTimeOfZeroCuts) {
    BrainFixture f({CameraBlendStyle::EaseInOut, 0.0f, {}});
    f.brain->UpdateBrain(0.1f);
    f.b->SetPriority(20);
    f.brain->ManualUpdate();
    EXPECT_FALSE(f.brain->IsBlending());
    // With no blend running the pointer is null, so callers have to check IsBlending() or the
    // pointer before using it.
    EXPECT_EQ(f.brain->ActiveBlend(), nullptr);
    ExpectNear(f.camera->GetTransform()->Position(), {10, 0, 0});
}

TEST(CameraBrain, TheOverrideHookChoosesTheBlendIntoACamera) {
    BrainFixture f;
    VirtualCamera* seenFrom = nullptr;
    VirtualCamera* seenTo = nullptr;
    // The hook is set on the class, not on one brain; the brain concerned is passed as the last
    // argument. It gets the default definition and returns the one to use.
    CameraBrain::SetBlendOverride([&](VirtualCamera* from, VirtualCamera* to, const CameraBlendDefinition& def, CameraBrain*) {
        seenFrom = from;
        seenTo = to;
        CameraBlendDefinition changed = def;
        changed.Time = 4.0f;
        return changed;
    });
    f.brain->UpdateBrain(0.1f);
    f.b->SetPriority(20);
    // A step of zero starts the blend, so the next 1 s counts in full: 1 / 4 = 0.25. With the
    // unchanged 2 s it would be 0.5.
    f.brain->UpdateBrain(0.0f);
    f.brain->UpdateBrain(1.0f);
    EXPECT_EQ(seenFrom, f.a);
    EXPECT_EQ(seenTo, f.b);
    EXPECT_NEAR(f.brain->ActiveBlend()->BlendWeight(), 0.25f, 1e-5f);
}

TEST(CameraBrain, EqualPrioritiesGoToTheCameraEnabledLast) {
    BrainFixture f;
    f.b->SetPriority(10);
    // Camera b was added later and would win the tie. Turning a off and on makes it the one
    // enabled last.
    f.a->SetEnabled(false);
    f.a->SetEnabled(true);
    f.brain->UpdateBrain(0.1f);
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.a);
}

TEST(CameraBrain, ADisabledCameraLeavesThePickAndTheBrainBlendsAway) {
    BrainFixture f;
    f.brain->UpdateBrain(0.1f);
    // Deactivating the object is enough to take its camera out of the pick. The brain still blends
    // away from it instead of cutting.
    f.a->GetGameObject()->SetActive(false);
    f.brain->UpdateBrain(0.1f);
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.b);
    EXPECT_TRUE(f.brain->IsBlending());
}

TEST(CameraBrain, AnInterruptedBlendStartsFromWhereTheCameraWas) {
    BrainFixture f;
    auto* c = f.Object("VcamC", {10, 10, 0})->AddComponent<VirtualCamera>();
    // Lower than both others, so c stays out of the way until it is raised to 30 in mid-blend.
    c->SetPriority(1);
    f.brain->UpdateBrain(0.1f);
    f.b->SetPriority(20);
    f.brain->UpdateBrain(0.0f);
    f.brain->UpdateBrain(1.0f); // halfway: (5, 0, 0)
    c->SetPriority(30);
    f.brain->UpdateBrain(0.0f);
    ASSERT_TRUE(f.brain->IsBlending());
    EXPECT_EQ(f.brain->ActiveBlend()->TimeInBlend(), 0.0f);
    // The new blend begins at the point reached so far; starting from b's own position would make
    // the camera jump to (10, 0, 0).
    ExpectNear(f.camera->GetTransform()->Position(), {5, 0, 0});
    EXPECT_TRUE(f.brain->ActiveBlend()->Uses(f.b));
    f.brain->UpdateBrain(1.0f);
    // Halfway from (5, 0, 0) to (10, 10, 0). The start point stays put: had the interrupted blend
    // gone on running, it would have reached (10, 0, 0) by now and x would be 10.
    ExpectNear(f.camera->GetTransform()->Position(), {7.5f, 5, 0});
}

TEST(CameraBrain, ADisabledBrainLeavesTheCameraAlone) {
    BrainFixture f;
    f.brain->SetEnabled(false);
    f.camera->GetTransform()->SetPosition({3, 3, 3});
    // Uses the system-wide update rather than calling the brain, because UpdateBrain would be a
    // direct request to move the camera.
    RenderSystem::Update(0.1f, 0.1f);
    ExpectNear(f.camera->GetTransform()->Position(), {3, 3, 3});
}

TEST(CameraBrain, TheLensReachesTheCamera) {
    BrainFixture f;
    LensSettings lens;
    lens.FieldOfView = 35.0f;
    f.a->SetLens(lens);
    f.brain->UpdateBrain(0.1f);
    EXPECT_EQ(f.camera->FieldOfView(), 35.0f);
}

TEST(CameraStages, AFollowOffsetBodyKeepsTheCameraAtTheTargetPlusTheOffset) {
    RenderFixture f;
    Transform* target = f.Object("Player", {4, 0, 2})->GetTransform();
    GameObject* vcamObject = f.Object("Vcam");
    auto* vcam = vcamObject->AddComponent<VirtualCamera>();
    vcamObject->AddComponent<FollowOffsetBody>()->SetFollowOffset({0, 10, -6});
    vcamObject->AddComponent<LookAtAim>();
    vcam->SetFollow(target);
    vcam->SetLookAt(target);
    const CameraState& state = vcam->UpdateState(0.1f);
    // (4, 0, 2) + (0, 10, -6) = (4, 10, -4). From there the target lies along (0, -10, 6), which
    // the camera's +Z axis must point to.
    ExpectNear(state.Position, {4, 10, -4});
    ExpectNear(state.Rotation * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0, -10, 6)));
}

TEST(CameraStages, ADampedBodyClosesOnlyPartOfTheGapInAFrame) {
    RenderFixture f;
    Transform* target = f.Object("Player", {0, 0, 0})->GetTransform();
    GameObject* vcamObject = f.Object("Vcam");
    auto* vcam = vcamObject->AddComponent<VirtualCamera>();
    auto* body = vcamObject->AddComponent<FollowOffsetBody>();
    body->SetFollowOffset({0, 0, 0});
    body->SetDamping(1.0f);
    vcam->SetFollow(target);
    // This call is needed: without it the move below would be covered by the snapping first update
    // and no damping would be seen.
    vcam->UpdateState(0.1f); // the first update snaps
    target->SetPosition({10, 0, 0});
    const float x = vcam->UpdateState(0.1f).Position.x;
    // The bounds are wide on purpose: they show that the camera neither stays nor arrives, without
    // fixing the damping curve.
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 9.5f);
}

TEST(CameraStages, AFramingBodyStandsItsDistanceBehindTheTargetAlongItsView) {
    RenderFixture f;
    Transform* target = f.Object("Building", {0, 0, 20})->GetTransform();
    GameObject* vcamObject = f.Object("Vcam", {0, 0, 0}, {90, 0, 0}); // looking straight down
    auto* vcam = vcamObject->AddComponent<VirtualCamera>();
    auto* body = vcamObject->AddComponent<FramingBody>();
    body->SetCameraDistance(40.0f);
    vcam->SetFollow(target);
    // The view points straight down, so standing 40 behind the target means 40 above it. The first
    // update snaps, which is why a step of zero is enough.
    ExpectNear(vcam->UpdateState(0.0f).Position, {0, 40, 20});
    EXPECT_EQ(vcam->GetStage<FramingBody>(), body);
    EXPECT_EQ(vcam->GetStage<FollowOffsetBody>(), nullptr);
}

TEST(CameraStages, AForcedPositionPlacesTheCameraAtOnceAndTheNextUpdateSnaps) {
    RenderFixture f;
    Transform* target = f.Object("Player", {0, 0, 0})->GetTransform();
    GameObject* vcamObject = f.Object("Vcam", {0, 0, 0}, {45, 0, 0});
    auto* vcam = vcamObject->AddComponent<VirtualCamera>();
    auto* body = vcamObject->AddComponent<FramingBody>();
    // At a 45 degree pitch, a distance of 10 puts the camera about 7.07 above and 7.07 behind its
    // target, close to the forced position used below.
    body->SetCameraDistance(10.0f);
    body->SetDamping(1.0f);
    vcam->SetFollow(target);
    vcam->UpdateState(0.1f);
    const glm::quat rotation = vcamObject->GetTransform()->Rotation();

    // The player is placed at a checkpoint far away: the camera is put there with it.
    target->SetPosition({30, 0, 0});
    vcam->ForceCameraPosition({30, 7, -7});
    ExpectNear(vcamObject->GetTransform()->Position(), {30, 7, -7});
    ExpectNear(vcam->State().Position, {30, 7, -7});
    // Forcing a position must leave the rotation alone, since the framing body derives its place
    // from the view direction.
    EXPECT_EQ(vcamObject->GetTransform()->Rotation(), rotation);
    // No damping on the next update, though the body is damped.
    ExpectNear(vcam->UpdateState(0.1f).Position, glm::vec3(30, 0, 0) - (rotation * Rotation::Forward) * 10.0f);
}

} // namespace
