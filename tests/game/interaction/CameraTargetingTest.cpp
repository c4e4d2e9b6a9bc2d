/*
 * Checks the service that points the game camera at targets on request and returns it to the
 * player camera. Requests are queued: one runs at a time on a pooled virtual camera, counts as
 * focused once the blend to it is over, and holds the view until its handle is finished, when the
 * next one may start. The tests step a loop of 0.1 s frames through blends or cuts and look at
 * handles, live camera and pool. Overrides, blend storage, a bare handle and the audio listener
 * that follows the framing distance are tested alongside.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/render/CameraStage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Rotation.h"
#include "engine/tween/AnimationCurve.h"
#include "game/interaction/cameras/AudioListenerCameraController.h"
#include "game/interaction/cameras/CameraTargetingHandle.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/CameraTargetingOverrides.h"
#include "game/interaction/cameras/CameraTargetingService.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

using Engine::CameraBlendDefinition;
using Engine::CameraBlendStyle;
using Testing::ExpectNear;

// At 45° this puts the camera 15.56 * 0.7071, about 11, above the anchor and as far behind it,
// which gives the round positions expected below.
constexpr float kPlayerDistance = 15.56f;

/// A level's cameras on a stepped loop whose render system updates the brain every frame: the
/// game camera's brain, the player camera framing an anchor at the origin from 45° above, three
/// targets, and the targeting service over the player camera.
struct TargetingFixture : Testing::RenderFixture {
    Testing::LoopStepper loop{0.1f};
    // Takes the loop, so it must be declared after it.
    Engine::RenderSystem render{loop.Loop()};
    Engine::Camera* camera = nullptr;
    Engine::CameraBrain* brain = nullptr;
    Engine::VirtualCamera* player = nullptr;
    Engine::Transform* anchor = Object("Anchor")->GetTransform();
    Engine::Transform* sawmill = Object("Sawmill", {6.5f, 0, 7})->GetTransform();
    Engine::Transform* tradePost = Object("TradePost", {-7.5f, 0, 10})->GetTransform();
    Engine::Transform* garage = Object("Garage", {-9, 0, -4})->GetTransform();
    std::shared_ptr<CameraTargetingService> service;

    // The default blend of 0.3 s lasts about three frames; tests that want no blend pass a cut.
    explicit TargetingFixture(CameraBlendDefinition blend = {CameraBlendStyle::Linear, 0.3f, {}}) {
        Engine::GameObject* game = Object("GameCamera");
        camera = game->AddComponent<Engine::Camera>();
        brain = game->AddComponent<Engine::CameraBrain>();
        brain->SetDefaultBlend(blend);
        Engine::GameObject* cameras = Object("Cameras");
        Engine::GameObject* playerObject = cameras->CreateChild("PlayerCamera");
        playerObject->GetTransform()->SetRotation(Engine::Rotation::Euler(45, 0, 0));
        player = playerObject->AddComponent<Engine::VirtualCamera>();
        player->SetFollow(anchor);
        playerObject->AddComponent<Engine::FramingBody>()->SetCameraDistance(kPlayerDistance);
        // Makes the player camera live and places the game camera before the service exists, so a
        // test can read the player's view without a step.
        brain->ManualUpdate();
        // A shared pointer with an empty owner: it points at the brain but never deletes it,
        // because the brain belongs to its game object.
        service = std::make_shared<CameraTargetingService>(
            std::shared_ptr<Engine::CameraBrain>(std::shared_ptr<Engine::CameraBrain>(), brain), player);
    }
    ~TargetingFixture() {
        // The request routines still waiting unwind in the next frame.
        service->Dispose();
        loop.Step();
    }

    bool StepUntilFocused(const std::shared_ptr<ICameraTargetingHandle>& handle) {
        // Gives up after 50 frames, or 5 s, and returns false, so a request that never focuses
        // fails its test instead of hanging it.
        return loop.StepUntil([&] { return handle->IsFocused(); }, 50);
    }
    /// The pooled camera following `target`, or null.
    Engine::VirtualCamera* CameraOn(const Engine::Transform* target) const {
        // Leaves out the player camera, so it finds a camera only while a request holds it. A
        // camera put back in the pool no longer follows its target.
        for (Engine::VirtualCamera* vcam : Engine::VirtualCamera::ActiveCameras())
            if (vcam != player && vcam->Follow() == target)
                return vcam;
        return nullptr;
    }
};

TEST(CameraTargeting, RequestsOfOneFramePlayOneAfterTheOther) {
    TargetingFixture f;
    auto first = f.service->Enqueue(f.sawmill);
    auto second = f.service->Enqueue(f.tradePost);
    auto third = f.service->Enqueue(f.garage);
    // No step has run yet: an idle service starts the first request inside Enqueue, while the
    // others wait.
    EXPECT_TRUE(first->IsProcessingStarted());
    EXPECT_FALSE(second->IsProcessingStarted());
    ASSERT_TRUE(f.StepUntilFocused(first));
    // Three idle frames after the focus show that being focused does not let the next request in;
    // only finishing does.
    f.loop.Step(3);
    EXPECT_FALSE(second->IsProcessingStarted());

    first->Finish();
    // One frame is enough for the queue to move on, well before the 0.3 s blend could have ended.
    f.loop.Step();
    EXPECT_TRUE(second->IsProcessingStarted());
    EXPECT_FALSE(third->IsProcessingStarted());
    EXPECT_TRUE(f.service->IsRunningTarget(f.tradePost));
    ASSERT_TRUE(f.StepUntilFocused(second));
    EXPECT_FALSE(third->IsProcessingStarted());

    second->Finish();
    f.loop.Step();
    EXPECT_TRUE(third->IsProcessingStarted());
    ASSERT_TRUE(f.StepUntilFocused(third));
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.CameraOn(f.garage));
}

TEST(CameraTargeting, AFocusedRequestShowsItsTargetAndFinishingReturnsToThePlayerCamera) {
    TargetingFixture f;
    const glm::vec3 playerView = f.camera->GetTransform()->Position();
    // The anchor is at the origin, so this is also the camera's offset from whatever it frames.
    ExpectNear(playerView, {0, 11, -11}, 0.01f);
    auto handle = f.service->Enqueue(f.sawmill);
    ASSERT_TRUE(f.StepUntilFocused(handle));
    // The sawmill's place plus the same offset: (6.5, 0, 7) + (0, 11, -11) = (6.5, 11, -4).
    ExpectNear(f.camera->GetTransform()->Position(), glm::vec3(6.5f, 11, -4), 0.01f);

    handle->Finish();
    // 1 s, well beyond the 0.3 s blend back.
    f.loop.Step(10);
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.player);
    ExpectNear(f.camera->GetTransform()->Position(), playerView, 0.01f);
    EXPECT_FALSE(f.service->IsRunningTarget(f.sawmill));
}

TEST(CameraTargeting, AnInstantCutIsFocusedDuringEnqueue) {
    TargetingFixture f({CameraBlendStyle::Cut, 0.0f, {}});
    auto handle = f.service->Enqueue(f.sawmill);
    // With a cut there is no blend to wait for, so the handle is focused with no frame stepped,
    // and a wait begun afterwards is complete at once.
    EXPECT_TRUE(handle->IsFocused());
    Engine::Task<> wait = CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*handle, {});
    EXPECT_TRUE(wait.IsCompleted());
}

TEST(CameraTargeting, WaitingForFocusEndsOnTheFocusOrWithItsToken) {
    TargetingFixture f;
    auto handle = f.service->Enqueue(f.sawmill);
    // Waits on whichever request is running, with a token that is never cancelled; the wait below
    // is on the handle itself and can be cancelled.
    Engine::Task<> running = f.service->WaitForRunningTargetFocusAsync({});
    Engine::CancellationTokenSource source;
    Engine::Task<> cancelled = CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*handle, source.Token());
    EXPECT_FALSE(running.IsCompleted());
    source.Cancel();
    // The waiting routine notices its cancelled token when it resumes in the next frame.
    f.loop.Step();
    EXPECT_EQ(cancelled.Status(), Engine::TaskStatus::Canceled);
    ASSERT_TRUE(f.StepUntilFocused(handle));
    // The handle is focused first, and the wait on it may need one more frame to resume and end.
    f.loop.Step();
    EXPECT_EQ(running.Status(), Engine::TaskStatus::Succeeded);
    // The cancelled wait leaves the request running.
    EXPECT_TRUE(f.service->IsRunningTarget(f.sawmill));

    // A token cancelled beforehand ends the wait within the call, though its request is still
    // queued behind the first.
    Engine::CancellationTokenSource already;
    already.Cancel();
    auto second = f.service->Enqueue(f.garage);
    EXPECT_EQ(CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*second, already.Token()).Status(),
              Engine::TaskStatus::Canceled);
}

TEST(CameraTargeting, WaitingForTheRunningTargetWithNoRequestEndsAtOnce) {
    TargetingFixture f;
    // Succeeded, not cancelled: a caller may wait without first asking whether a request is
    // running.
    EXPECT_EQ(f.service->WaitForRunningTargetFocusAsync({}).Status(), Engine::TaskStatus::Succeeded);
}

TEST(CameraTargeting, OnlyTheRunningRequestIsTheRunningTarget) {
    TargetingFixture f;
    // The returned handles are dropped, which shows that the service keeps its requests alive
    // itself.
    f.service->Enqueue(f.sawmill);
    f.service->Enqueue(f.garage);
    EXPECT_TRUE(f.service->IsRunningTarget(f.sawmill));
    EXPECT_FALSE(f.service->IsRunningTarget(f.garage));
}

TEST(CameraTargeting, OverridesSetUpTheirRequestOnlyAndTheNextGetsThePrototypeBack) {
    TargetingFixture f;
    const glm::quat local = Engine::Rotation::Euler(30, 20, 0);
    auto overrides = CameraTargetingOverrides::New();
    // Each setter returns the overrides, so calls can be chained.
    overrides->WithCameraDistance(12).WithLocalRotation(local).WithFieldOfView(35);
    auto handle = f.service->Enqueue(f.sawmill, overrides);
    // Looked up without a step: the running request's camera is already set up when Enqueue
    // returns.
    Engine::VirtualCamera* vcam = f.CameraOn(f.sawmill);
    ASSERT_NE(vcam, nullptr);
    EXPECT_EQ(vcam->GetStage<Engine::FramingBody>()->CameraDistance(), 12.0f);
    EXPECT_EQ(vcam->GetTransform()->LocalRotation(), local);
    EXPECT_EQ(vcam->Lens().FieldOfView, 35.0f);
    // One above the player camera, which is enough for the brain to prefer it.
    EXPECT_EQ(vcam->Priority(), f.player->Priority() + 1);

    handle->Finish();
    // Back in the pool once the blend home is over.
    ASSERT_TRUE(f.loop.StepUntil([&] { return !vcam->GetGameObject()->ActiveSelf(); }, 20));
    f.service->Enqueue(f.garage);
    // It must be the very same camera, or the checks below would pass on a fresh copy and prove
    // nothing about restoring a used one.
    ASSERT_EQ(f.CameraOn(f.garage), vcam);
    EXPECT_EQ(vcam->GetStage<Engine::FramingBody>()->CameraDistance(), kPlayerDistance);
    EXPECT_EQ(vcam->GetTransform()->Rotation(), f.player->GetTransform()->Rotation());
    EXPECT_EQ(vcam->Lens().FieldOfView, f.player->Lens().FieldOfView);
}

TEST(CameraTargeting, PooledCamerasAreCopiesOfThePlayerCameraNamedInOrder) {
    TargetingFixture f;
    auto first = f.service->Enqueue(f.sawmill);
    auto second = f.service->Enqueue(f.garage);
    ASSERT_TRUE(f.StepUntilFocused(first));
    // The second starts in the frame the first is released, before the first is back in the pool.
    first->Finish();
    // Only one frame, so the first camera is still blending out and cannot be reused; the second
    // request has to take another, which makes the numbers 00 and 01.
    f.loop.Step();
    Engine::VirtualCamera* a = f.CameraOn(f.sawmill);
    Engine::VirtualCamera* b = f.CameraOn(f.garage);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetGameObject()->Name(), "VirtualCamerasPool_vcam_00");
    EXPECT_EQ(b->GetGameObject()->Name(), "VirtualCamerasPool_vcam_01");
    // A copy is placed beside the player camera under the same parent, so both share one frame of
    // reference.
    EXPECT_EQ(b->GetTransform()->Parent(), f.player->GetTransform()->Parent());
    EXPECT_NE(b->GetStage<Engine::FramingBody>(), nullptr);
}

TEST(CameraTargeting, ACutBlendOutReturnsTheCameraOnlyWhenTheNextBlendBegins) {
    TargetingFixture f({CameraBlendStyle::Cut, 0.0f, {}});
    auto handle = f.service->Enqueue(f.sawmill);
    Engine::VirtualCamera* vcam = f.CameraOn(f.sawmill);
    handle->Finish();
    // A cut starts no blend, so nothing tells the service that the camera is free. After five
    // frames it is still active, though the player camera is live.
    f.loop.Step(5);
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.player);
    EXPECT_TRUE(vcam->GetGameObject()->ActiveSelf());

    // Any later blend, here to a camera of its own, lets it go.
    f.brain->SetDefaultBlend({CameraBlendStyle::Linear, 0.3f, {}});
    Engine::VirtualCamera* other = f.Object("Other")->AddComponent<Engine::VirtualCamera>();
    // High enough to win over the player camera, so the next frame starts a blend.
    other->SetPriority(50);
    f.loop.Step();
    ASSERT_TRUE(f.brain->IsBlending());
    // The blend begins in one frame and the camera is let go by the next.
    f.loop.Step();
    EXPECT_FALSE(vcam->GetGameObject()->ActiveSelf());
    // Going back to the pool also clears the target, so an idle camera holds on to no object.
    EXPECT_EQ(vcam->Follow(), nullptr);
}

TEST(CameraTargeting, ABlendOverrideShapesOnlyTheBlendIntoTheRequestCamera) {
    TargetingFixture f;
    f.service->Run();
    auto curve = std::make_shared<Engine::AnimationCurve>(Engine::AnimationCurve::Linear(0, 0, 1, 1));
    auto overrides = CameraTargetingOverrides::New();
    overrides->WithBlendDuration(1.2f).WithBlendEaseCurve(curve);
    auto handle = f.service->Enqueue(f.sawmill, overrides);
    ASSERT_TRUE(f.brain->IsBlending());
    // The override's time, not the 0.3 s of the default blend. At 0.1 s a frame it takes about 12
    // frames, within the limit of 50.
    EXPECT_EQ(f.brain->ActiveBlend()->Duration(), 1.2f);
    ASSERT_TRUE(f.StepUntilFocused(handle));

    handle->Finish();
    f.loop.Step();
    ASSERT_TRUE(f.brain->IsBlending());
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.player);
    // The way back goes to the player camera, which has no override, so the default applies again.
    EXPECT_EQ(f.brain->ActiveBlend()->Duration(), 0.3f);
    // Disposing the service takes its hook away.
    f.service->Dispose();
    // The hook is reached through the class, not through one brain, so one left behind would
    // outlast this service and act on later tests.
    EXPECT_FALSE(Engine::CameraBrain::GetBlendOverride());
}

TEST(CameraTargeting, TheBlendStorageChangesOnlyWhatItsEntrySets) {
    TargetingFixture f;
    BlendOverrideStorage storage;
    auto only = CameraTargetingOverrides::New();
    // Sets neither blend time nor curve, so the entry exists but has nothing to change in a blend.
    only->WithFieldOfView(20);
    const CameraBlendDefinition defaults{CameraBlendStyle::EaseInOut, 0.8f, {}};
    storage.Add(f.player, only);
    // The entry is found by the camera being blended to; the one being left may be null.
    const CameraBlendDefinition same = storage.OverrideBlendIfNeeded(nullptr, f.player, defaults, f.brain);
    EXPECT_EQ(same.Style, CameraBlendStyle::EaseInOut);
    EXPECT_EQ(same.Time, 0.8f);
    // A camera can have one entry at a time: a second is refused until Remove has taken out the
    // first.
    EXPECT_THROW(storage.Add(f.player, only), Engine::ArgumentException);
    storage.Remove(f.player);
    EXPECT_NO_THROW(storage.Add(f.player, only));
}

// A row holds a call that must throw, and a part of the message it must throw with.
struct OverridesFailure {
    std::string name;
    std::function<void(CameraTargetingOverrides&)> act;
    std::string message;
};

class OverridesFailures : public testing::TestWithParam<OverridesFailure> {};

TEST_P(OverridesFailures, FailWithTheirMessageAndKeepWhatWasSet) {
    CameraTargetingOverrides overrides;
    // Set before the failing call, to show that the failure does not disturb earlier values.
    overrides.WithCameraDistance(40);
    try {
        GetParam().act(overrides);
        // Reached only if the call did not throw; it records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const Engine::Exception& error) {
        // Searches within the message, so a row need only give the telling part, such as the
        // argument's name.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
    float distance = 0;
    EXPECT_TRUE(overrides.TryGetCameraDistance(distance));
    EXPECT_EQ(distance, 40.0f);
}

// World and local rotation exclude each other: whichever is set first stays, and the message names
// that one. A blend duration may be zero but not below.
INSTANTIATE_TEST_SUITE_P(
    CameraTargetingOverrides, OverridesFailures,
    testing::Values(
        OverridesFailure{"rotation_after_local_rotation",
                         [](CameraTargetingOverrides& o) { o.WithLocalRotation(glm::quat(1, 0, 0, 0)).WithRotation(glm::quat(1, 0, 0, 0)); },
                         "_localRotation is already set."},
        OverridesFailure{"local_rotation_after_rotation",
                         [](CameraTargetingOverrides& o) { o.WithRotation(glm::quat(1, 0, 0, 0)).WithLocalRotation(glm::quat(1, 0, 0, 0)); },
                         "_rotation is already set."},
        OverridesFailure{"negative_blend_duration", [](CameraTargetingOverrides& o) { o.WithBlendDuration(-0.5f); },
                         "Only non-negative values."},
        OverridesFailure{"null_curve", [](CameraTargetingOverrides& o) { o.WithBlendEaseCurve(nullptr); }, "curve"}),
    [](const testing::TestParamInfo<OverridesFailure>& info) { return info.param.name; });

// The rows above catch the common base type and look at the text; this one pins down the exact
// types that callers may catch.
TEST(CameraTargetingOverrides, ANullCurveIsAnArgumentNullError) {
    CameraTargetingOverrides overrides;
    EXPECT_THROW(overrides.WithBlendEaseCurve(nullptr), Engine::ArgumentNullException);
    EXPECT_THROW(overrides.WithBlendDuration(-1), Engine::ArgumentOutOfRangeException);
}

TEST(CameraTargetingHandle, StartsAndFocusesOnceAndRaisesEach) {
    // Both arguments are null, since the handle's states and events do not depend on them.
    CameraTargetingHandle handle(nullptr, nullptr);
    int started = 0;
    int focused = 0;
    // Adds one only when the event passes this very handle, so the counts below check the sender
    // as well as the number of calls.
    auto a = handle.ProcessingStarted().Subscribe([&](ICameraTargetingHandle* h) { started += h == &handle; });
    auto b = handle.Focused().Subscribe([&](ICameraTargetingHandle* h) { focused += h == &handle; });
    handle.StartProcessing();
    handle.MarkFocused();
    // Each step may be taken once; a repeat throws and must not raise its event again, so both
    // counts stay at 1.
    EXPECT_THROW(handle.StartProcessing(), Engine::InvalidOperationException);
    EXPECT_THROW(handle.MarkFocused(), Engine::InvalidOperationException);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(focused, 1);
    handle.Finish();
    // Unlike the two steps above, finishing twice is allowed and changes nothing.
    handle.Finish();
    EXPECT_TRUE(handle.IsFinished());
}

TEST(AudioListenerCameraController, FollowsTheFramingDistanceOfTheLiveCamera) {
    TargetingFixture f({CameraBlendStyle::Cut, 0.0f, {}});
    // Differs from the fixture's distance, so the result must come from the live camera's present
    // value.
    f.player->GetStage<Engine::FramingBody>()->SetCameraDistance(40);
    Engine::GameObject* listener = f.camera->GetGameObject()->CreateChild("AudioListener");
    auto* controller = listener->AddComponent<AudioListenerCameraController>();
    controller->SetCameraBrain(f.brain);
    controller->Refresh();
    // The listener is a child of the camera, so moving it 40 along the local z axis puts it at the
    // framed point rather than at the lens.
    ExpectNear(listener->GetTransform()->LocalPosition(), {0, 0, 40});

    Engine::GameObject* plain = f.Object("Overview");
    // A body without a framing distance: the listener must return to the camera itself and not
    // keep the old 40.
    plain->AddComponent<Engine::FollowOffsetBody>();
    plain->AddComponent<Engine::VirtualCamera>()->SetPriority(30);
    // With a cut the new camera is live after this one update; refreshing earlier would still read
    // the player camera.
    f.brain->ManualUpdate();
    controller->Refresh();
    ExpectNear(listener->GetTransform()->LocalPosition(), {0, 0, 0});
}

} // namespace
} // namespace Tarnvale::Gameplay::Interaction
