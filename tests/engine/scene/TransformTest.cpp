/*
 * Checks rotations, transforms and the loop that drives a scene frame by frame. The rotation cases
 * fix the convention, with z forward, y up and angles in degrees, and the transform tests build
 * their expected positions on it. Those cover world values through parents, re-parenting, change
 * stamps and swapping in a derived transform. The journal of hooks shows what re-parenting and a
 * stepped frame loop do to a component.
 */
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/SceneTestSupport.h"

using namespace Engine;
using Tarnvale::Testing::Recorder;
using Tarnvale::Testing::SceneFixture;

namespace {

// Allows an absolute error of 1e-4 in each component, since float rotations rarely land exactly on
// values such as 0 or 1.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

// The euler field holds degrees about x, y and z; axis is the vector that the rotation must turn
// into expected.
struct EulerCase {
    std::string name;
    glm::vec3 euler;
    glm::vec3 axis;
    glm::vec3 expected;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, RotatesAxesAsDocumented) {
    ExpectNear(Rotation::Euler(GetParam().euler) * GetParam().axis, GetParam().expected);
}

// In the fourth case roll takes (1, 0, 0) to (0, 1, 0), pitch takes that to (0, 0, 1), and yaw
// brings it back to (1, 0, 0). Turning in the reverse order would give (-1, 0, 0), so the case
// does tell the orders apart.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerConvention,
    ::testing::Values(EulerCase{"yaw_turns_forward_right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                      EulerCase{"pitch_turns_forward_down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                      EulerCase{"roll_turns_right_up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                      // Z first, then X, then Y: roll then pitch then yaw.
                      EulerCase{"order_is_z_then_x_then_y", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
                      EulerCase{"order_is_z_then_x_then_y_up", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(Rotation, EulerReadsBackNormalised) {
    // Negative angles come back with a full turn added: -30 + 360 = 330, and likewise 315 and 300.
    ExpectNear(Rotation::ToEuler(Rotation::Euler(-30, -45, -60)), {330, 315, 300});
    ExpectNear(Rotation::ToEuler(Rotation::Euler(10, 200, 30)), {10, 200, 30});
    // At straight down the roll folds into the yaw.
    const glm::vec3 e = Rotation::ToEuler(Rotation::Euler(90, 30, 0));
    ExpectNear(e, {90, 30, 0});
    EXPECT_FLOAT_EQ(Rotation::NormalizeAngle(-360.0f), 0.0f);
    // Several turns are taken off at once: 720.5 - 2 * 360 = 0.5.
    EXPECT_FLOAT_EQ(Rotation::NormalizeAngle(720.5f), 0.5f);
}

TEST(Rotation, LookRotationMapsForwardAndUp) {
    const glm::quat q = Rotation::LookRotation({1, 0, 0});
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
    // Forward parallel to up still gives a valid rotation.
    ExpectNear(Rotation::LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    SceneFixture f;
    Transform* parent = f.Make("P")->GetTransform();
    Transform* child = f.Make("C", parent->GetGameObject())->GetTransform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw
    // turns it to (2, 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated, so its length stays 1. A vector is also scaled, which gives 2
    // on the next line, and neither takes on the parent's position.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    // Setting a world position works back through the parent: (10, 5, 0) less (10, 0, 0) is (0, 5,
    // 0), the yaw leaves y alone, and halving gives 2.5.
    child->SetPosition({10, 5, 0});
    ExpectNear(child->LocalPosition(), {0, 2.5f, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalValues) {
    SceneFixture f;
    Transform* parent = f.Make("P")->GetTransform();
    parent->SetLocalPosition({5, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    Transform* a = f.Make("A")->GetTransform();
    Transform* b = f.Make("B")->GetTransform();
    a->SetLocalPosition({1, 2, 3});
    b->SetLocalPosition({1, 2, 3});
    a->SetParent(parent, true);
    // With false the local numbers stay and the world position moves: the yaw turns (1, 2, 3) into
    // (3, 2, -1), and the parent's offset makes it (8, 2, -1).
    b->SetParent(parent, false);
    ExpectNear(a->Position(), {1, 2, 3});
    ExpectNear(a->EulerAngles(), {0, 0, 0});
    ExpectNear(b->LocalPosition(), {1, 2, 3});
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(b->SiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    // a is a child of parent by now, so this would close a loop in the hierarchy and has to be
    // refused.
    EXPECT_THROW(parent->SetParent(a), ArgumentException);
    // Leaving the flag out keeps the world values. Under the parent a's local position was (-3, 2,
    // -4), so keeping local values would fail the check below.
    a->SetParent(nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    ExpectNear(a->Position(), {1, 2, 3});
}

TEST(Transform, WorldChangeStampGrowsWithEveryChangeAlongTheChainOnly) {
    SceneFixture f;
    Transform* root = f.Make("Root")->GetTransform();
    Transform* parent = f.Make("P", root->GetGameObject())->GetTransform();
    Transform* child = f.Make("C", parent->GetGameObject())->GetTransform();
    Transform* other = f.Make("Other")->GetTransform();
    Transform* sibling = f.Make("S", root->GetGameObject())->GetTransform();
    // The cases share one hierarchy and run in order, each starting from what the one before left,
    // so they can't be reordered freely. After the parent moves under Other, for example, Root is
    // no longer in the child's chain.
    const struct {
        const char* change;
        std::function<void()> apply;
        // Whether the child's stamp must grow. That doesn't need a new position: re-parenting with
        // the world kept must raise it too.
        bool moves;
    } cases[] = {
        {"own position", [&] { child->SetLocalPosition({1, 0, 0}); }, true},
        {"parent rotation", [&] { parent->SetLocalEulerAngles({0, 45, 0}); }, true},
        {"root scale", [&] { root->SetLocalScale({2, 2, 2}); }, true},
        {"root world position", [&] { root->SetPosition({0, 3, 0}); }, true},
        {"an unrelated object", [&] { other->SetLocalPosition({9, 9, 9}); }, false},
        {"a sibling of the parent", [&] { sibling->SetLocalPosition({4, 0, 0}); }, false},
        {"re-parented, world kept", [&] { child->SetParent(sibling, true); }, true},
        // Under a parent changed long ago: the chain's stamps are all older than the last look.
        {"re-parented, local kept", [&] { child->SetParent(parent, false); }, true},
        {"its parent re-parented", [&] { parent->SetParent(other, false); }, true},
        {"the old root after the move", [&] { root->SetLocalPosition({7, 0, 0}); }, false},
        {"the new root", [&] { other->SetLocalEulerAngles({0, 10, 0}); }, true},
    };
    for (const auto& c : cases) {
        // Read anew for each case, so growth is measured against the state just before that
        // change.
        const uint64_t before = child->WorldChangeStamp();
        const glm::vec3 position = child->Position();
        c.apply();
        // Compares both ways, so a stamp that grows for an unrelated change fails just like one
        // that misses a real change.
        EXPECT_EQ(child->WorldChangeStamp() > before, c.moves) << c.change;
        if (!c.moves)
            ExpectNear(child->Position(), position);
    }
}

TEST(Transform, ParentingUnderAnInactiveObjectDisables) {
    SceneFixture f;
    GameObject* hidden = f.Make("Hidden", nullptr, false);
    GameObject* o = f.MakeRecorded("O");
    // Drops the lines from creating O, so only the effect of the re-parenting is left to compare.
    f.Take();
    o->GetTransform()->SetParent(hidden->GetTransform());
    EXPECT_FALSE(o->ActiveInHierarchy());
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"O.OnDisable"}));
}

TEST(Transform, ADerivedTransformReplacesThePlainOne) {
    SceneFixture f;
    struct Wide : Transform {
        int extra = 7;
    };
    GameObject* o = f.Make("O");
    GameObject* child = f.Make("C", o);
    o->GetTransform()->SetLocalPosition({1, 2, 3});
    // The derived transform takes over the plain one's place, local values and children, so the
    // component count stays at 1. A pointer fetched earlier no longer names the transform in use
    // and must be fetched again.
    Wide* wide = o->AddComponent<Wide>();
    EXPECT_EQ(o->GetTransform(), wide);
    EXPECT_EQ(o->ComponentCount(), 1u);
    ExpectNear(wide->LocalPosition(), {1, 2, 3});
    EXPECT_EQ(child->GetTransform()->Parent(), wide);
    EXPECT_EQ(o->GetComponent<Wide>()->extra, 7);
}

TEST(SceneLoopSystem, DrivesTheSceneFromTheFrameLoop) {
    SceneFixture f;
    PlayerLoop loop;
    // Declared after the loop and the fixture, so it is destroyed before either of the two it
    // connects.
    SceneLoopSystem system(loop, f.manager);
    GameObject* o = f.Make("O");
    o->AddComponent<Recorder>(&f.journal, UpdateKind::Update | UpdateKind::FixedUpdate | UpdateKind::LateUpdate);
    f.Take();
    // Steps by exactly one fixed interval, so FixedUpdate is expected once in this frame.
    loop.Step(PlayerLoop::kDefaultFixedDeltaTime);
    // The frame's fixed step comes first and starts the component.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"O.Start", "O.FixedUpdate", "O.Update", "O.LateUpdate"}));
    GameObject::Destroy(o);
    loop.Step(PlayerLoop::kDefaultFixedDeltaTime);
    // After Destroy the object gets no further update of any kind in the next step, just its two
    // closing hooks, with OnDisable first.
    EXPECT_EQ(f.Take(), (std::vector<std::string>{"O.OnDisable", "O.OnDestroy"}));
}

} // namespace
