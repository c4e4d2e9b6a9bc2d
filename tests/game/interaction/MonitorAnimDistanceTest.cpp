/*
 * Checks a monitor that measures how far an object travels during one turn of its looping walk
 * animation. The walker ties the clip to the movement, so four frames are one loop and four units
 * of travel, and distances can be read off frame counts. The monitor shares the walker's animator
 * and frame loop: a test starts it once, then walks, then reads the distance and counts the
 * markers left in the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/animation/MonitorAnimDistance.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::MonitorAnimDistance;

/// A walker whose layer-0 default state plays a looping one-second clip; each frame advances it
/// a quarter and moves the walker one unit along x.
struct Walker {
    LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::GameObject* object = scene->CreateGameObject("Walker");
    Engine::Animator* animator = object->AddComponent<Engine::Animator>();

    explicit Walker(const std::string& state) {
        auto controller = std::make_shared<Engine::AnimatorController>("Walker");
        const int layer = controller->AddLayer("Base");
        controller->SetDefaultState(layer, controller->AddState(layer, state, std::make_shared<Engine::AnimationClip>(state, 1.0f, true)));
        animator->SetController(std::move(controller));
        // A zero-length update evaluates the new controller without moving the clip, so the first
        // walked frame starts from time 0.
        animator->Update(0.0f);
    }
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Clip and position both move before the loop steps, so on frame n the monitor meets x
            // = n and clip time n / 4.
            animator->Update(0.25f);
            object->GetTransform()->SetPosition(object->GetTransform()->Position() + glm::vec3(1, 0, 0));
            loop.Step();
        }
    }
    int Markers() const {
        int count = 0;
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if (root->Name() == "WalkDistanceMarker") {
                ++count;
                EXPECT_FALSE(root->GetComponent<Engine::BoxCollider>()->Enabled()) << "a marker blocks nothing";
            }
        return count;
    }
};

TEST(MonitorAnimDistanceTest, MeasuresOneWalkLoopFromItsFirstFrameAndThenStops) {
    Walker walker("Walk");
    MonitorAnimDistance monitor(walker.animator, &walker.loop.Loop());
    monitor.StartMonitoringAnimationLoop();
    // Three frames bring the clip to 0.75 of its second; the fourth brings it to 1.0, where the
    // loop turns.
    walker.Walk(3);
    EXPECT_FALSE(monitor.LastDistance()) << "the loop has not come round yet";
    walker.Walk(1);
    ASSERT_TRUE(monitor.LastDistance());
    EXPECT_FLOAT_EQ(*monitor.LastDistance(), 3.0f) << "from the first counted frame (x 1) to the loop's turn (x 4)";
    EXPECT_EQ(walker.Markers(), 2);
    // Eight frames are two more full loops, enough for a second measurement to show up as extra
    // markers.
    walker.Walk(8);
    EXPECT_FLOAT_EQ(*monitor.LastDistance(), 3.0f) << "one measurement per start";
    EXPECT_EQ(walker.Markers(), 2);
}

TEST(MonitorAnimDistanceTest, MeasuresNothingOutsideTheWalkState) {
    Walker walker("Idle");
    MonitorAnimDistance monitor(walker.animator, &walker.loop.Loop());
    monitor.StartMonitoringAnimationLoop();
    // Twelve frames are three full turns, so the missing distance is due to the state and not to a
    // short walk.
    walker.Walk(12);
    EXPECT_FALSE(monitor.LastDistance());
    EXPECT_EQ(walker.Markers(), 0);
}

} // namespace
} // namespace Tarnvale::Testing
