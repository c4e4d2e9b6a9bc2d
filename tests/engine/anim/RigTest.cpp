/*
 * Checks how source, constraint and rig weights combine when a rig moves or turns a transform. The
 * fixture builds a small scene; tests add a constraint to the rig's list, set weights, and call
 * Evaluate or tick the scene manager before reading the arm's world pose. Two tests evaluate the
 * same rig repeatedly, which shows that a result starts from the rest pose and not from the
 * previous result.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Rig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

::testing::AssertionResult RigNear(const glm::vec3& a, const glm::vec3& b) {
    // Measures distance, so errors on the three axes count together. Returning an AssertionResult
    // lets EXPECT_TRUE print both vectors.
    if (glm::length(a - b) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x << "," << a.y << "," << a.z << " is not " << b.x << "," << b.y << "," << b.z;
}

/// An arm at rest at (0, 1, 0) under a tank at the origin, two reach points at (4, 1, 0) and
/// (0, 1, 4), and a rig holding the constraints.
class RigTest : public ::testing::Test {
protected:
    RigTest() {
        tank = scene->CreateGameObject("Tank");
        arm = tank->CreateChild("Arm")->GetTransform();
        arm->SetLocalPosition({0, 1, 0});
        left = Point("Left", {4, 1, 0});
        right = Point("Right", {0, 1, 4});
        rig = tank->AddComponent<Rig>();
    }
    Transform* Point(const std::string& name, glm::vec3 at) {
        Transform* point = scene->CreateGameObject(name)->GetTransform();
        point->SetPosition(at);
        return point;
    }
    // Adds left as source 0 and right as source 1, the indices SetSourceWeight takes.
    MultiPositionConstraint* Position(float leftWeight, float rightWeight) {
        auto* constraint = tank->AddComponent<MultiPositionConstraint>();
        constraint->SetConstrainedObject(arm);
        constraint->Sources().push_back({left, leftWeight});
        constraint->Sources().push_back({right, rightWeight});
        rig->Constraints().push_back(constraint);
        return constraint;
    }

    // Members initialise in declaration order, so scenes must stay above scene, whose initialiser
    // calls it.
    SceneManager scenes;
    Scene* scene = scenes.CreateScene("Test");
    GameObject* tank = nullptr;
    Transform* arm = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Rig* rig = nullptr;
};

struct PositionCase {
    std::string name;
    float leftWeight;
    float rightWeight;
    float constraintWeight;
    float rigWeight;
    glm::vec3 expected;
};

class RigPositionBlend : public RigTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(RigPositionBlend, WeightsBlendTheConstrainedPositionBetweenSources) {
    const auto& c = GetParam();
    auto* constraint = Position(c.leftWeight, c.rightWeight);
    constraint->SetWeight(c.constraintWeight);
    rig->SetWeight(c.rigWeight);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Position(), c.expected));
}

// A lone source of weight 0.5 covers half the way from rest to (4, 1, 0), giving x = 2. Two
// sources of weight 1 are averaged, not summed: ((4, 1, 0) + (0, 1, 4)) / 2 = (2, 1, 2).
// Constraint weight 0.25 gives x = 4 * 0.25 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RigPositionBlend,
    ::testing::Values(PositionCase{"OneSourceWhole", 1, 0, 1, 1, {4, 1, 0}},
                      PositionCase{"TwoHalvesMeetBetween", 0.5f, 0.5f, 1, 1, {2, 1, 2}},
                      PositionCase{"TwoWholesShareEqually", 1, 1, 1, 1, {2, 1, 2}},
                      PositionCase{"AHalfSourcePullsHalfWayFromRest", 0.5f, 0, 1, 1, {2, 1, 0}},
                      PositionCase{"ConstraintWeightScales", 1, 0, 0.25f, 1, {1, 1, 0}},
                      PositionCase{"RigWeightScalesToo", 1, 0, 1, 0.5f, {2, 1, 0}},
                      PositionCase{"NoWeightStaysAtRest", 0, 0, 1, 1, {0, 1, 0}},
                      PositionCase{"WeightsAboveOneClamp", 3, 0, 2, 2, {4, 1, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(RigTest, LoweredWeightsBringTheTransformBackToItsRest) {
    auto* constraint = Position(1, 0);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Position(), {4, 1, 0}));
    tank->GetTransform()->SetPosition({0, 0, -2});
    // With no pull left the arm returns to its local rest (0, 1, 0) under the moved tank; a rest
    // kept in world space would leave z at 0.
    constraint->SetSourceWeight(0, 0);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Position(), {0, 1, -2})) << "the rest follows the parent";
    constraint->SetSourceWeight(7, 1); // outside the list: nothing
    EXPECT_EQ(constraint->Sources().size(), 2u);
}

TEST_F(RigTest, AimTurnsByWeight) {
    auto* aim = tank->AddComponent<MultiAimConstraint>();
    aim->SetConstrainedObject(arm);
    aim->Sources().push_back({left, 1});
    rig->Constraints().push_back(aim);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Forward(), {1, 0, 0}));
    // The source lies along +X and rest faces +Z, so half weight turns 45 of the 90 degrees.
    aim->SetWeight(0.5f);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Forward(), glm::normalize(glm::vec3(1, 0, 1)))) << "half of the quarter turn";
    aim->SetWeight(0);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Forward(), {0, 0, 1}));
    aim->SetAimAxis({0, 1, 0});
    aim->SetWeight(1);
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Up(), {1, 0, 0})) << "another aim axis points instead";
    // The target direction is now exactly opposite to rest. The cross product of the two is zero
    // there and yields no turning axis, so this case can't be computed like the others.
    left->SetPosition({0, 1, -4});
    aim->SetAimAxis({0, 0, 1});
    rig->Evaluate();
    EXPECT_TRUE(RigNear(arm->Forward(), {0, 0, -1})) << "a source straight behind turns it round";
}

TEST_F(RigTest, TheRigAppliesAfterTheFrameAndNotWhenDisabled) {
    Position(1, 0);
    scenes.TickUpdate();
    scenes.TickLateUpdate();
    EXPECT_TRUE(RigNear(arm->Position(), {4, 1, 0}));
    // Puts the arm back by hand, so a rig that still ran would show as a jump to (4, 1, 0).
    arm->SetLocalPosition({0, 1, 0});
    rig->SetEnabled(false);
    scenes.TickUpdate();
    scenes.TickLateUpdate();
    EXPECT_TRUE(RigNear(arm->Position(), {0, 1, 0}));
}

} // namespace
