/*
 * Checks spline evaluation by itself and then a component that moves an object along a spline. The
 * curve tests call Spline directly with a parameter from 0 to 1. The animation tests hang a
 * container on one object and the animator on another, start it with Play and drive time by hand
 * through Advance, so no frame loop is involved.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Spline.h"
#include "engine/anim/SplineAnimate.h"
#include "engine/anim/SplineContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, eps) << a.x << "," << a.y << "," << a.z;
}

TEST(SplineTest, StraightKnotsEvaluateAtConstantSpeed) {
    Spline line;
    line.Add(glm::vec3(0, 0, 0));
    line.Add(glm::vec3(1, 0, 0));
    // The total is 3, so parameter 0.5 must land at x = 1.5. Splitting the parameter evenly
    // between the two segments would give the middle knot, x = 1, instead.
    line.Add(glm::vec3(3, 0, 0)); // segments of unequal length
    EXPECT_NEAR(line.GetLength(), 3.0f, 1e-3f);
    ExpectNear(line.EvaluatePosition(0.5f), glm::vec3(1.5f, 0, 0));
    ExpectNear(line.EvaluatePosition(1.0f), glm::vec3(3, 0, 0));
    // Parameters below 0 clamp to the start of the curve.
    ExpectNear(line.EvaluatePosition(-1.0f), glm::vec3(0, 0, 0));
    EXPECT_GT(glm::dot(line.EvaluateTangent(0.7f), glm::vec3(1, 0, 0)), 0.0f);
}

TEST(SplineTest, CatmullRomPassesThroughItsPointsAndClosesTheLoop) {
    const std::vector<glm::vec3> square{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    const Spline open = Spline::CatmullRom(square);
    ExpectNear(open.EvaluatePosition(0.0f), square.front());
    ExpectNear(open.EvaluatePosition(1.0f), square.back());
    // The closing segment leads from the last point back to the first, so parameter 1 ends at the
    // front and the curve is longer than the open one.
    const Spline closed = Spline::CatmullRom(square, true);
    ExpectNear(closed.EvaluatePosition(1.0f), square.front());
    EXPECT_GT(closed.GetLength(), open.GetLength());
    // A spline without knots yields the origin instead of failing.
    EXPECT_EQ(Spline().EvaluatePosition(0.5f), glm::vec3(0.0f));
}

class SplineAnimateTest : public ::testing::Test {
protected:
    SplineAnimateTest() {
        GameObject* path = scene->CreateGameObject("Path");
        // The offset of 5 in y shows whether the container's transform is applied to the knots,
        // which all have y = 0.
        path->GetTransform()->SetPosition(glm::vec3(0, 5, 0));
        container = path->AddComponent<SplineContainer>();
        container->GetSpline().Add(glm::vec3(0, 0, 0));
        container->GetSpline().Add(glm::vec3(0, 0, 10));
        mover = scene->CreateGameObject("Mover");
        animate = mover->AddComponent<SplineAnimate>();
        animate->SetContainer(container);
        // Ten units in 2 seconds make 5 units per second, the basis of the z values in the table
        // below.
        animate->SetDuration(2.0f);
    }
    SceneManager scenes;
    Scene* scene = scenes.CreateScene("Test");
    SplineContainer* container = nullptr;
    GameObject* mover = nullptr;
    SplineAnimate* animate = nullptr;
};

struct LoopModeCase {
    const char* name;
    SplineLoopMode mode;
    float z[4]; // after 1, 2, 3 and 4 seconds
    bool playingAtEnd;
};

class SplineLoopModes : public SplineAnimateTest, public ::testing::WithParamInterface<LoopModeCase> {};

TEST_P(SplineLoopModes, MoveTheObjectInWorldSpace) {
    const LoopModeCase& c = GetParam();
    animate->SetLoopMode(c.mode);
    animate->Play();
    for (int i = 0; i < 4; ++i) {
        animate->Advance(1.0f);
        ExpectNear(mover->GetTransform()->Position(), glm::vec3(0, 5, c.z[i]));
    }
    EXPECT_EQ(animate->IsPlaying(), c.playingAtEnd);
}

// At 2 seconds the modes part: once stays at 10 and stops playing, loop has already wrapped to 0,
// and ping_pong stands at 10 before going back through 5 to 0.
INSTANTIATE_TEST_SUITE_P(Table, SplineLoopModes,
                         ::testing::Values(LoopModeCase{"once", SplineLoopMode::Once, {5, 10, 10, 10}, false},
                                           LoopModeCase{"loop", SplineLoopMode::Loop, {5, 0, 5, 0}, true},
                                           LoopModeCase{"ping_pong", SplineLoopMode::PingPong, {5, 10, 5, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineAnimateTest, PauseHoldsTheElapsedTimeAndAlignTurnsAlongTheCurve) {
    animate->SetAlignToTangent(true);
    animate->Play();
    animate->Advance(0.5f);
    animate->Pause();
    // Time that passes while paused must not count, so the elapsed time stays at 0.5.
    animate->Advance(1.0f);
    EXPECT_FALSE(animate->IsPlaying());
    EXPECT_NEAR(animate->ElapsedTime(), 0.5f, 1e-5f);
    ExpectNear(mover->GetTransform()->Forward(), glm::vec3(0, 0, 1));
    // Restart puts the mover back at the start of the path at once, without another Advance.
    animate->Restart(false);
    ExpectNear(mover->GetTransform()->Position(), glm::vec3(0, 5, 0));
}

} // namespace
