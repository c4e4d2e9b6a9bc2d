/*
 * Checks what a timeline asset's tracks do to the scene while a director plays it: moving an
 * object, showing it, switching a camera shot on and setting an animator parameter. Most tests
 * call Play and then jump with SetTime, which applies the tracks at once, and look at the target
 * objects; one also compares this with stepping the loop frame by frame. The camera brain does not
 * follow by itself in these tests, so ManualUpdate must be called before its state is read. The
 * tests share a fixture that builds the same small scene and asset each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineSystem.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;

namespace {

// Builds a clip from start to end in seconds; the fields not set here keep their defaults.
TimelineClip Span(double start, double end, float easeIn = 0.0f) {
    TimelineClip clip;
    clip.Start = start;
    clip.End = end;
    clip.EaseIn = easeIn;
    return clip;
}

/// A 4 s director (its asset 3 s) over a double that walks from (0,0,0) to (4,0,2) turning 90
/// degrees between 1 s and 3 s, is shown from 0.5 s to 2.5 s, and a high shot from 0 to 2 s with a
/// 1 s ease in over a game camera; stepped at 0.1 s frames.
struct TracksFixture {
    Tarnvale::Testing::LoopStepper loop{0.1f};
    TimelineSystem timeline{loop.Loop()};
    SceneManager scenes;
    GameObject* root = nullptr;
    GameObject* walker = nullptr;
    VirtualCamera* gameplay = nullptr;
    VirtualCamera* shot = nullptr;
    CameraBrain* brain = nullptr;
    PlayableDirector* director = nullptr;
    // The director holds this same asset, so a track changed through EditTracks before Play takes
    // part in that Play.
    std::shared_ptr<TimelineAsset> asset = std::make_shared<TimelineAsset>();

    TracksFixture() {
        Scene* scene = scenes.CreateScene("Cutscene");
        GameObject* cameraObject = scene->CreateGameObject("GameCamera");
        cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
        GameObject* follow = scene->CreateGameObject("PlayerCamera");
        follow->GetTransform()->SetPosition({0, 10, -10});
        gameplay = follow->AddComponent<VirtualCamera>();

        root = scene->CreateGameObject("Arrival");
        walker = root->CreateChild("Double");
        // Hidden at first, so the activation track has something to change and a test can see the
        // old state come back at stop.
        walker->SetActive(false);
        GameObject* shotObject = root->CreateChild("HighShot");
        shotObject->GetTransform()->SetPosition({0, 40, -30});
        shot = shotObject->AddComponent<VirtualCamera>();
        // The high priority makes the shot win over the gameplay camera as soon as it is enabled.
        // It starts disabled, so until a clip switches it on the gameplay camera stays live.
        shot->SetPriority(100);
        shot->SetEnabled(false);

        asset->SetName("Arrival");
        asset->SetDuration(3.0);
        TimelineTrack move;
        move.Kind = TimelineTrackKind::Transform;
        move.Target = "Double";
        // Halfway between the keys, at 2 s, this gives position (2, 0, 1) and a turn of 45
        // degrees.
        move.Keys = {{1.0, {0, 0, 0}, Rotation::Euler(0, 0, 0)}, {3.0, {4, 0, 2}, Rotation::Euler(0, 90, 0)}};
        TimelineTrack show;
        show.Kind = TimelineTrackKind::Activation;
        show.Target = "Double";
        show.Clips = {Span(0.5, 2.5)};
        TimelineTrack camera;
        camera.Kind = TimelineTrackKind::CameraShot;
        camera.Target = "HighShot";
        camera.Clips = {Span(0.0, 2.0, 1.0f)};
        // The order matters: error messages name a track by its index, and the binding test
        // changes entry 1, the activation track.
        asset->EditTracks() = {move, show, camera};

        // The director sits on the parent of both targets, "Double" and "HighShot".
        director = root->AddComponent<PlayableDirector>();
        director->SetDuration(4.0);
        director->SetAsset(asset);
        // Makes the gameplay camera live before a test starts, so that a shot has a camera to
        // blend from.
        brain->ManualUpdate();
    }
};

TEST(TimelineTracks, TheDirectorReportsItsOwnAndItsAssetsDuration) {
    TracksFixture f;
    EXPECT_DOUBLE_EQ(f.director->Duration(), 4.0);
    EXPECT_DOUBLE_EQ(f.director->AssetDuration(), 3.0);
    // Without an asset the asset duration falls back to the director's own 4 s.
    f.director->SetAsset(nullptr);
    EXPECT_DOUBLE_EQ(f.director->AssetDuration(), 4.0);
}

TEST(TimelineTracks, ATransformTrackGivesTheSamePoseScrubbedOrPlayed) {
    struct Sample {
        double time;
        glm::vec3 position;
        float yaw;
    };
    // The samples cover a time before the first key, which holds the first pose, the midpoint, the
    // last key, and 3.5 s, which is past the last key and holds its pose while still inside the
    // director's 4 s.
    const Sample samples[] = {{0.0, {0, 0, 0}, 0}, {2.0, {2, 0, 1}, 45}, {3.0, {4, 0, 2}, 90}, {3.5, {4, 0, 2}, 90}};
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.time);
        // One fixture at a time: the timeline system advances every playing director.
        glm::vec3 scrubbedAt;
        glm::quat scrubbedFacing;
        {
            TracksFixture scrubbed;
            scrubbed.director->Play();
            // SetTime poses the object immediately, so the transform can be read without stepping
            // the loop.
            scrubbed.director->SetTime(sample.time);
            scrubbedAt = scrubbed.walker->GetTransform()->LocalPosition();
            scrubbedFacing = scrubbed.walker->GetTransform()->LocalRotation();
        }
        TracksFixture played;
        played.director->Play();
        // Adding 0.5 before the cast rounds to the nearest frame count, so a product that lands
        // just under a whole number does not lose a frame: 3.5 s gives 35 steps.
        played.loop.Step(static_cast<int>(sample.time * 10 + 0.5));
        EXPECT_NEAR(played.director->Time(), sample.time, 1e-5);
        const Transform* t = played.walker->GetTransform();
        // The scrubbed and the played pose go through the same checks against the sample, which
        // also proves them equal to each other within the tolerance.
        for (const auto& [position, facing] : {std::pair{scrubbedAt, scrubbedFacing},
                                               std::pair{t->LocalPosition(), t->LocalRotation()}}) {
            EXPECT_NEAR(glm::distance(position, sample.position), 0.0f, 1e-4f);
            EXPECT_NEAR(Rotation::ToEuler(facing).y, sample.yaw, 1e-2f);
        }
    }
}

TEST(TimelineTracks, AnActivationTrackShowsItsObjectDuringItsClipsAndPutsItBackAtStop) {
    TracksFixture f;
    f.director->Play();
    EXPECT_FALSE(f.walker->ActiveSelf()) << "before the clip";
    f.director->SetTime(1.0);
    EXPECT_TRUE(f.walker->ActiveSelf());
    // The clip covers 0.5 s up to but not including 2.5 s, so exactly 2.5 already hides the
    // object.
    f.director->SetTime(2.5);
    EXPECT_FALSE(f.walker->ActiveSelf()) << "the clip's end is outside it";
    // Goes back inside the clip so that the object is visible when Stop is called; otherwise the
    // restored state could not be told from the clip's own end.
    f.director->SetTime(2.0);
    f.director->Stop();
    EXPECT_FALSE(f.walker->ActiveSelf()) << "back as it was before playing";
}

TEST(TimelineTracks, AShotClipMakesItsCameraLiveAndTheBrainBlendsForTheClipsEaseTime) {
    TracksFixture f;
    ASSERT_EQ(f.brain->ActiveVirtualCamera(), f.gameplay);
    f.director->Play();
    // The clip starts at 0, so Play has already enabled the shot, but the brain picks the new
    // camera only when it updates.
    f.brain->ManualUpdate();
    EXPECT_TRUE(f.shot->Enabled());
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.shot);
    // An assertion, because the next check dereferences the active blend and must not run without
    // one.
    ASSERT_TRUE(f.brain->IsBlending());
    EXPECT_FLOAT_EQ(f.brain->ActiveBlend()->Duration(), 1.0f) << "the clip's ease in";
    f.director->SetTime(2.0);
    f.brain->ManualUpdate();
    EXPECT_FALSE(f.shot->Enabled()) << "past the clip";
    EXPECT_EQ(f.brain->ActiveVirtualCamera(), f.gameplay);
    // Returns into the clip so that the shot is on again and Stop has something to switch off.
    f.director->SetTime(1.0);
    f.director->Stop();
    EXPECT_FALSE(f.shot->Enabled()) << "off again at stop";
}

TEST(TimelineTracks, AnAnimatorTrackActsOnceAtEachClipsStart) {
    TracksFixture f;
    auto* animator = f.walker->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>("Double");
    controller->AddParameter("Sitting", AnimatorParameterType::Bool);
    controller->AddLayer("Base");
    controller->AddState(0, "Idle", nullptr);
    animator->SetController(std::shared_ptr<const AnimatorController>(controller));
    TimelineTrack sit;
    sit.Kind = TimelineTrackKind::Animator;
    sit.Target = "Double";
    TimelineClip clip;
    clip.Start = 1.0;
    // Names the parameter that the clip sets to true when playback reaches its start at 1 s.
    clip.Bool = "Sitting";
    sit.Clips = {clip};
    f.asset->EditTracks().push_back(sit);
    f.director->Play();
    EXPECT_FALSE(animator->GetBool("Sitting"));
    f.director->SetTime(1.5);
    EXPECT_TRUE(animator->GetBool("Sitting"));
    // Cleared by hand to tell a single action from a continuous one: moving on from 1.5 s to 1.8 s
    // does not cross the start again, so the value must stay false.
    animator->SetBool("Sitting", false);
    f.director->SetTime(1.8);
    EXPECT_FALSE(animator->GetBool("Sitting")) << "already past its start";
}

TEST(TimelineTracks, ATrackThatCannotBeBoundFailsPlayNamingIt) {
    TracksFixture f;
    // Play has to report the track's kind, its index, the timeline's name and the target that was
    // not found.
    f.asset->EditTracks()[1].Target = "Nobody";
    try {
        f.director->Play();
        // Unlike FAIL, ADD_FAILURE does not leave the test, so the check after the catch still
        // runs.
        ADD_FAILURE() << "no error";
    } catch (const InvalidOperationException& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("activation track 1 of timeline 'Arrival'"), std::string::npos) << text;
        EXPECT_NE(text.find("Nobody"), std::string::npos) << text;
    }
    // A Play that fails while binding must not leave the director active.
    EXPECT_FALSE(f.director->IsActive());
}

} // namespace
