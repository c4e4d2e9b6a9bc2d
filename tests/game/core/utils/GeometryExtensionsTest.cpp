/*
 * Checks the geometry helpers for vectors, quaternions, matrices, transforms and rect anchors,
 * along with the noise function and the sway built on time steps. Pure value helpers are compared
 * with hand-computed results, within a tolerance where trigonometry is involved. The transform
 * tests build a small scene through a fixture, since transforms belong to game objects. Setters
 * meant for chaining are checked by address, so returning a copy would fail.
 */
#include <cmath>
#include <deque>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/utils/geometry/Matrix4x4Extension.h"
#include "game/core/utils/geometry/PerlinNoise.h"
#include "game/core/utils/geometry/PerlinNoiseValueSway.h"
#include "game/core/utils/geometry/QuaternionExtension.h"
#include "game/core/utils/geometry/RectTransformExtension.h"
#include "game/core/utils/geometry/TransformExtension.h"
#include "game/core/utils/geometry/Vector2Extension.h"
#include "game/core/utils/geometry/Vector3Extension.h"
#include "game/core/utils/random/ISystemRandom.h"

using namespace Tarnvale::Utils;
using Engine::Rotation;

namespace {

// An absolute tolerance, also applied to angles in degrees and to the quaternion dot product.
constexpr float Tolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

// Two rotations are the same when their quaternions match up to sign.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // For unit quaternions q and -q describe one rotation and their dot product is -1, so the
    // absolute value accepts both signs.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, Tolerance);
}

// Gives the same NextDouble on every call, so a range mapping can be checked exactly. Next plays
// no part in these tests and returns 0.
class FixedSystemRandom : public Random::ISystemRandom {
public:
    explicit FixedSystemRandom(double value) : _value(value) {}
    double NextDouble() override { return _value; }
    int Next(int) override { return 0; }

private:
    double _value;
};

TEST(VectorExtensions, ReturnTheChangedVector) {
    const glm::vec3 source(1, 2, 3);
    // The source is const and reused by the following lines, so each helper must return a changed
    // copy built from (1, 2, 3).
    EXPECT_EQ(Vector3Extension::SetY(source, 5), glm::vec3(1, 5, 3));
    EXPECT_EQ(Vector3Extension::SetX(source, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(Vector3Extension::SetZ(source, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(Vector3Extension::Sub(source, glm::vec3(1)), glm::vec3(0, 1, 2));
    EXPECT_EQ(Vector3Extension::ScaleByVector(source, glm::vec3(2, 3, 4)), glm::vec3(2, 6, 12));
    // Setting z on a vec2 widens it to a vec3.
    EXPECT_EQ(Vector2Extension::SetZ(glm::vec2(1, 2), 7), glm::vec3(1, 2, 7));
    EXPECT_EQ(Vector2Extension::Add(glm::vec2(1, 2), glm::vec2(3, 4)), glm::vec2(4, 6));
    EXPECT_EQ(Vector2Extension::ScaleByScalar(glm::vec2(1, 2), 3), glm::vec2(3, 6));
}

TEST(VectorExtensions, ReciprocalOfZeroIsInfinity) {
    const glm::vec2 r = Vector2Extension::PerComponentReciprocal(glm::vec2(2, 0));
    EXPECT_FLOAT_EQ(r.x, 0.5f);
    // IEEE float division of 1 by 0 gives positive infinity; the helper passes that on and does
    // not guard against it.
    EXPECT_EQ(r.y, std::numeric_limits<float>::infinity());
}

TEST(VectorExtensions, RangeRandomMapsTheDrawOntoTheRange) {
    FixedSystemRandom low(0.0);
    FixedSystemRandom quarter(0.25);
    EXPECT_FLOAT_EQ(Vector2Extension::YieldRangeRandom(glm::vec2(2, 6), low), 2.0f);
    // The draw is a fraction of the span: 2 + 0.25 * (6 - 2) = 3.
    EXPECT_FLOAT_EQ(Vector2Extension::YieldRangeRandom(glm::vec2(2, 6), quarter), 3.0f);
    for (int i = 0; i < 100; ++i) {
        // Without a source argument the draws are not scripted, so only the bounds can be checked.
        const float value = Vector2Extension::YieldRangeRandom(glm::vec2(-1, 1));
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST(QuaternionExtension, SetEulerXOfIdentityTurnsAboutX) {
    // glm::quat takes w first, which makes (1, 0, 0, 0) the identity. The new angle is in degrees.
    const glm::quat q = QuaternionExtension::SetEulerX(glm::quat(1, 0, 0, 0), 90);
    ExpectSameRotation(q, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
}

TEST(QuaternionExtension, SetEulerKeepsTheOtherAnglesAsReportedInZeroTo360) {
    // The -20 about x is reported back as 340, because ToEuler gives angles from 0 to 360. The
    // expectations below use 340 wherever x is left alone.
    const glm::quat source = Rotation::Euler(glm::vec3(-20, 10, 5));
    ExpectNear(Rotation::ToEuler(QuaternionExtension::SetEulerY(source, 90)), glm::vec3(340, 90, 5));
    ExpectNear(Rotation::ToEuler(QuaternionExtension::SetEulerZ(source, 60)), glm::vec3(340, 10, 60));
    ExpectNear(Rotation::ToEuler(QuaternionExtension::SetEulerX(source, 30)), glm::vec3(30, 10, 5));
}

TEST(Matrix4x4Extension, DecomposesTranslationRotationAndScale) {
    const glm::quat rotation = Rotation::Euler(glm::vec3(0, 90, 0));
    // Translation times rotation times scale means a point is scaled first. Each of the first
    // three columns is then a rotated axis multiplied by its scale, so the column lengths are 2, 3
    // and 4.
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3)) * glm::mat4_cast(rotation) *
                  glm::scale(glm::mat4(1), glm::vec3(2, 3, 4));
    ExpectNear(Matrix4x4Extension::DecomposeTranslation(m), glm::vec3(1, 2, 3));
    ExpectNear(Matrix4x4Extension::DecomposeScale(m), glm::vec3(2, 3, 4));
    ExpectSameRotation(Matrix4x4Extension::DecomposeRotation(m), rotation);
}

TEST(Matrix4x4Extension, ScaleWithoutRotation) {
    ExpectNear(Matrix4x4Extension::DecomposeScale(glm::scale(glm::mat4(1), glm::vec3(2, 3, 4))), glm::vec3(2, 3, 4));
}

TEST(Matrix4x4Extension, RotationOfAMatrixWithScaleIgnoresTheScale) {
    const glm::quat rotation = Rotation::Euler(glm::vec3(30, 45, 0));
    // The uneven scale makes the columns differ in length, so the rotation comes out right only
    // after the scale is divided out.
    const glm::mat4 m = glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), glm::vec3(5, 0.5f, 3));
    ExpectSameRotation(Matrix4x4Extension::DecomposeRotation(m), rotation);
}

class TransformReset : public testing::Test {
protected:
    // Members are initialised in declaration order: the scene needs the manager, and both objects
    // need the scene. Keep this order when adding members.
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Test");
    Engine::GameObject* parent = scene->CreateGameObject("Parent");
    Engine::GameObject* popup = scene->CreateGameObject("Popup");
};

TEST_F(TransformReset, LocalResetAllLeavesZeroIdentityAndOneAndChains) {
    Engine::Transform& t = *popup->GetTransform();
    t.SetLocalPosition(glm::vec3(1, 2, 3));
    t.SetLocalRotation(Rotation::Euler(glm::vec3(10, 20, 30)));
    t.SetLocalScale(glm::vec3(2));
    Engine::Transform& result = TransformExtension::LocalResetAll(t);
    EXPECT_EQ(&result, &t);
    // Exact comparison is fine here because the reset stores constants and computes nothing.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
    EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(TransformReset, SetParentChainedKeepsWorldOrLocalPlacement) {
    parent->GetTransform()->SetLocalPosition(glm::vec3(10, 0, 0));
    Engine::Transform& t = *popup->GetTransform();
    t.SetLocalPosition(glm::vec3(1, 0, 0));
    // With true the world position is kept: the parent stands at x = 10, yet the child remains at
    // world x = 1.
    EXPECT_EQ(&TransformExtension::SetParentChained(t, parent->GetTransform(), true), &t);
    ExpectNear(t.Position(), glm::vec3(1, 0, 0));
    // Detaching with the world position kept brings the local position back to (1, 0, 0), which
    // the next step starts from.
    TransformExtension::SetParentChained(t, nullptr, true);
    // With false the local position is kept instead, so the world position becomes 10 + 1 = 11.
    TransformExtension::SetParentChained(t, parent->GetTransform(), false);
    ExpectNear(t.Position(), glm::vec3(11, 0, 0));
    EXPECT_EQ(t.Parent(), parent->GetTransform());
}

TEST_F(TransformReset, RectAnchorsAreSetAndChained) {
    auto* rect = popup->AddComponent<Engine::RectTransform>();
    // The inner call's result is fed to the outer one, so both anchors land on the same component.
    EXPECT_EQ(&RectTransformExtension::SetAnchorMax(RectTransformExtension::SetAnchorMin(*rect, glm::vec2(0.1f, 0.2f)),
                                                     glm::vec2(0.9f, 1.0f)),
              rect);
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(0.9f, 1.0f));
}

TEST(PerlinNoise, IsPinnedAndSmooth) {
    EXPECT_NEAR(PerlinNoise::Evaluate(3, 7), 0.5f, 1e-6f) << "lattice points sit at the middle";
    // These two values fix the exact noise pattern. Any change to the noise algorithm or its
    // tables shows up here, even if the result is still smooth.
    EXPECT_NEAR(PerlinNoise::Evaluate(1.3f, 0.7f), 0.3087036f, 1e-5f);
    EXPECT_NEAR(PerlinNoise::Evaluate(2.6f, 0.7f), 0.7732916f, 1e-5f);
    // Moving x by 0.0001 may change the value by at most 0.001.
    EXPECT_NEAR(PerlinNoise::Evaluate(1.3f, 0.7f), PerlinNoise::Evaluate(1.3001f, 0.7f), 1e-3f);
}

TEST(PerlinNoiseValueSway, StaysWithinThePowerAndMovesWithTime) {
    // The first setting limits the swing to 0.5 either way; the second is the walk speed, which
    // the next test sets to 0.
    PerlinNoiseValueSway sway({0.5f, 2.0f}, 0.37f);
    float previous = sway.Evaluate();
    bool moved = false;
    for (int i = 0; i < 500; ++i) {
        sway.Update(0.05f);
        const float value = sway.Evaluate();
        EXPECT_LE(std::abs(value), 0.5f);
        // One change anywhere in the 500 steps is enough, so two equal neighbouring samples do no
        // harm.
        moved = moved || value != previous;
        previous = value;
    }
    EXPECT_TRUE(moved);
}

TEST(PerlinNoiseValueSway, StandsStillWithZeroWalkSpeed) {
    PerlinNoiseValueSway sway({1.0f, 0.0f}, 4.2f);
    const float first = sway.Evaluate();
    for (int i = 0; i < 10; ++i) {
        sway.Update(1.0f);
        // Exact equality holds because a zero speed must leave the sampled point untouched,
        // however much time passes.
        EXPECT_EQ(sway.Evaluate(), first);
    }
}

} // namespace
