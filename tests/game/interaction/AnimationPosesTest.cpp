/*
 * Checks that animation events move an object's parts into named poses. A small lever rig runs
 * tweens, animators and a scene on one stepped loop; tests send it events directly, through an
 * animator state's clip, or by a call to the pose on a copied object, then step time and compare
 * the handle's local position and scale. The rig makes its tween manager and animator system
 * current while it lives, and restores the earlier ones afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/interaction/InteractionRegistration.h"
#include "game/interaction/animation/AnimationPoses.h"
#include "game/world/WorldRegistration.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::AnimationPoses;

constexpr float kFrame = 0.02f;

/// A lever on a loop with tweens and animators: a handle at rest, and the poses "Rest" (at
/// once) and "Used" (0.4 s: moved, turned and shrunk).
struct PosedLever {
    // Declared first and so destroyed last: the systems below are attached to it or built on it.
    LoopStepper loop{kFrame};
    // The tweens outlive the scene, whose objects' links kill theirs on destruction.
    Engine::TweenManager tweens;
    Engine::AnimatorSystem animators;
    Engine::SceneManager scenes;
    // Built from the loop and the scene manager, so both must be declared above it.
    Engine::SceneLoopSystem sceneLoop{loop.Loop(), scenes};
    Engine::TweenManager* previousTweens = nullptr;
    Engine::AnimatorSystem* previousAnimators = nullptr;
    // The pointers from here to the handle each start from the one before, so their order of
    // declaration matters.
    Engine::Scene* scene = scenes.CreateScene("Level");
    Engine::GameObject* lever = scene->CreateGameObject("Lever");
    Engine::Transform* handle = lever->CreateChild("Handle")->GetTransform();
    AnimationPoses* poses = nullptr;

    static constexpr glm::vec3 kUsedPosition{0.0f, 1.0f, 0.5f};
    static constexpr glm::vec3 kUsedScale{0.5f, 0.5f, 0.5f};

    PosedLever() {
        // SetCurrent hands back the manager it replaces; it is kept so that the destructor can put
        // it back and leave nothing behind for the next test.
        previousTweens = Engine::TweenManager::SetCurrent(&tweens);
        tweens.Attach(loop.Loop());
        previousAnimators = Engine::AnimatorSystem::SetCurrent(&animators);
        animators.Attach(loop.Loop());
        poses = lever->AddComponent<AnimationPoses>();
        // The fields are pose name, part, position, rotation, scale and seconds. Rest matches the
        // handle's starting place, so a test sees it act only after another pose has moved the
        // handle.
        poses->Parts().push_back({"Rest", handle, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(1.0f), 0.0f});
        poses->Parts().push_back({"Used", handle, kUsedPosition, glm::vec3(0, 0, 40), kUsedScale, 0.4f});
    }
    // The body runs before the members are destroyed, so both systems are detached while the loop
    // still exists, and neither stays current after it is gone.
    ~PosedLever() {
        tweens.Detach();
        Engine::TweenManager::SetCurrent(previousTweens);
        animators.Detach();
        Engine::AnimatorSystem::SetCurrent(previousAnimators);
    }
    // Steps whole frames. The added half rounds to the nearest, since a float quotient may fall
    // just under a whole number: 0.5 s / 0.02 s gives 25 frames, 0.2 s gives 10.
    void Seconds(float seconds) { loop.Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Builds an event as a clip would carry it: the function name says what to do, the text says
    // which pose. Its time stays at the default.
    static Engine::AnimationEvent Event(const std::string& function, const std::string& text) {
        Engine::AnimationEvent event;
        event.functionName = function;
        event.stringParameter = text;
        return event;
    }
};

// The tolerance takes up the rounding of tweened floats.
void ExpectPlaced(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// One row: what is done to a fresh lever, and where its handle must stand afterwards.
struct PoseCase {
    const char* name;
    std::function<void(PosedLever&)> act;
    glm::vec3 position;
    glm::vec3 scale;
};

class PoseEvents : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseEvents, MoveTheNamedPosesPartsOnly) {
    PosedLever lever;
    GetParam().act(lever);
    ExpectPlaced(lever.handle->LocalPosition(), GetParam().position);
    ExpectPlaced(lever.handle->LocalScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationPoses, PoseEvents,
    ::testing::Values(
        PoseCase{"a_pose_over_time_ends_on_its_place_and_size",
                 [](PosedLever& l) {
                     l.poses->OnAnimationEvent(PosedLever::Event("Pose", "Used"));
                     // 25 frames, five more than the 0.4 s pose needs.
                     l.Seconds(0.5f);
                 },
                 PosedLever::kUsedPosition, PosedLever::kUsedScale},
        // Half the time, three quarters of the way: the tweens' default ease slows into the pose.
        PoseCase{"half_way_in_time_it_stands_between",
                 [](PosedLever& l) {
                     // At half time an ease of 1 - (1 - t)² gives 1 - 0.25 = 0.75. Height is then
                     // 0.75 of 1, depth 0.75 of 0.5 = 0.375, and scale 1 - 0.75 * 0.5 = 0.625.
                     l.poses->OnAnimationEvent(PosedLever::Event("Pose", "Used"));
                     l.Seconds(0.2f);
                 },
                 {0.0f, 0.75f, 0.375f}, {0.625f, 0.625f, 0.625f}},
        PoseCase{"a_later_pose_takes_over_the_running_one",
                 [](PosedLever& l) {
                     l.poses->OnAnimationEvent(PosedLever::Event("Pose", "Used"));
                     l.Seconds(0.2f);
                     // Used still has 0.2 s to run here. The long wait afterwards shows that its
                     // tweens were stopped; left running, they would carry the handle on to the
                     // used place.
                     l.poses->OnAnimationEvent(PosedLever::Event("Pose", "Rest"));
                     l.Seconds(0.5f);
                 },
                 {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        PoseCase{"an_unknown_pose_moves_nothing",
                 [](PosedLever& l) {
                     l.poses->OnAnimationEvent(PosedLever::Event("Pose", "Opened"));
                     l.Seconds(0.5f);
                 },
                 {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        PoseCase{"another_event_of_the_clip_is_not_a_pose",
                 [](PosedLever& l) {
                     // The text names a real pose, so only the function name can keep the handle
                     // still.
                     l.poses->OnAnimationEvent(PosedLever::Event("PlaySound", "Used"));
                     l.Seconds(0.5f);
                 },
                 {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

// Follows the whole path: trigger, transition, entered state, clip event, pose, tween.
TEST(AnimationPoses, ATriggeredStateWhoseClipAsksForAPoseMovesThePart) {
    PosedLever lever;
    auto controller = std::make_shared<Engine::AnimatorController>("Lever");
    controller->AddParameter("Use", Engine::AnimatorParameterType::Trigger);
    controller->AddLayer("Base");
    auto idleClip = std::make_shared<Engine::AnimationClip>("idle", 1.0f);
    idleClip->AddEvent(PosedLever::Event("Pose", "Rest"));
    auto usedClip = std::make_shared<Engine::AnimationClip>("used", 0.5f);
    usedClip->AddEvent(PosedLever::Event("Pose", "Used"));
    const int idle = controller->AddState(0, "Idle", idleClip);
    const int used = controller->AddState(0, "Used", usedClip);
    controller->AddTransition(0, idle, used).When(Engine::AnimatorConditionMode::If, "Use");
    auto* animator = lever.lever->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    // Lets the idle state play first. Its clip asks for Rest, which leaves the handle where it
    // began.
    lever.Seconds(0.5f);
    ExpectPlaced(lever.handle->LocalPosition(), glm::vec3(0.0f));

    animator->SetTrigger("Use");
    // 30 frames: the pose takes 20, which leaves 10 for the transition to reach the used state and
    // its event.
    lever.Seconds(0.6f);
    ExpectPlaced(lever.handle->LocalPosition(), PosedLever::kUsedPosition);
}

TEST(AnimationPoses, ACopiedObjectsPosesMoveTheCopysParts) {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::RegisterPhysicsTypes(components);
    World::RegisterWorldTypes(components, assets);
    Gameplay::Interaction::RegisterInteractionTypes(components, assets);
    PosedLever lever;
    Engine::GameObject* copy = Engine::GameObject::Instantiate(*lever.lever, *lever.scene);
    // Looked up below the copy, so this is the copy's own handle and not the one the lever's poses
    // were set up with.
    Engine::Transform* copiedHandle = copy->GetTransform()->Find("Handle");
    ASSERT_NE(copiedHandle, nullptr);
    copy->GetComponent<AnimationPoses>()->Pose("Used");
    lever.Seconds(0.5f);
    ExpectPlaced(copiedHandle->LocalPosition(), PosedLever::kUsedPosition);
    // If the copied poses still pointed at the original's handle, this one would have moved
    // instead.
    ExpectPlaced(lever.handle->LocalPosition(), glm::vec3(0.0f));
}

} // namespace
} // namespace Tarnvale::Testing
