/*
 * Checks when a navigation agent counts as arrived and how long a walk over a navigation mesh is.
 * The arrival rule is tried on plain agent views from a table, without a mesh, and its enemy-aware
 * form on objects that offer nothing but a transform. The length tests build a small mesh with one
 * turn and compare the helper's result with the path it leaves in the shared path object.
 */
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/navigation/NavMeshAgentExtension.h"
#include "game/interaction/navigation/NavMeshUtil.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

using Engine::NavMeshPathStatus;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One row of the table; the agent's values are the remaining distance, whether a path is pending,
// and the path status. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct ArrivalCase {
    std::string name;
    NavAgentView agent;
    float threshold;
    bool reached;
};

class Arrival : public testing::TestWithParam<ArrivalCase> {};

TEST_P(Arrival, NeedsNoPendingPathAFiniteDistanceWithinTheThresholdAndACompletePath) {
    EXPECT_EQ(NavMeshAgentExtension::IsDestinationReached(GetParam().agent, GetParam().threshold), GetParam().reached);
}

// The infinite case also has an infinite threshold, which a plain comparison would accept, so
// finiteness needs a check of its own. Zero distance against a zero threshold is reached, so the
// bound is inclusive.
INSTANTIATE_TEST_SUITE_P(
    NavMeshAgentExtension, Arrival,
    testing::Values(ArrivalCase{"pending_never_reached", {0, true, NavMeshPathStatus::Complete}, 1, false},
                    ArrivalCase{"infinite_distance_not_reached", {kInfinity, false, NavMeshPathStatus::Complete}, kInfinity, false},
                    ArrivalCase{"partial_at_zero_not_reached", {0, false, NavMeshPathStatus::Partial}, 0, false},
                    ArrivalCase{"invalid_at_zero_not_reached", {0, false, NavMeshPathStatus::Invalid}, 0, false},
                    ArrivalCase{"complete_at_zero_reached", {0, false, NavMeshPathStatus::Complete}, 0, true},
                    ArrivalCase{"complete_within_threshold_reached", {0.4f, false, NavMeshPathStatus::Complete}, 0.5f, true},
                    ArrivalCase{"complete_past_threshold_not_reached", {0.6f, false, NavMeshPathStatus::Complete}, 0.5f, false}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

/// Creatures standing about; only their transforms are read.
struct Creatures : testing::Test {
    struct Creature {
        Engine::Transform* transform;
        // The enemy-aware form is a template over the creature type, and this accessor is all that
        // the type gives it.
        Engine::Transform* GetTransform() const { return transform; }
    };
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Nav");

    Creature Make(glm::vec3 at) {
        Engine::GameObject* object = scene->CreateGameObject("Creature");
        object->GetTransform()->SetPosition(at);
        return {object->GetTransform()};
    }
};

TEST_F(Creatures, TheEnemyAwareFormReportsTheFirstEnemyInRange) {
    // With 3 units left against a threshold of 2 this agent has not arrived, so the checks on it
    // turn on the enemies alone.
    const NavAgentView walking{3, false, NavMeshPathStatus::Complete, {0, 0, 0}};
    const NavAgentView arrived{0, false, NavMeshPathStatus::Complete, {0, 0, 0}};
    Creature self = Make({0, 0, 0});
    Creature near = Make({1, 0, 0});
    Creature nearer = Make({0.5f, 0, 0});
    Creature far = Make({9, 0, 0});

    // The type is spelled out because a null list gives the compiler nothing to deduce it from. No
    // list means no enemy, and the position stays zero.
    const DestinationCheck none = NavMeshAgentExtension::IsDestinationReached<Creature>(walking, nullptr, 2);
    EXPECT_FALSE(none.DestinationReached);
    EXPECT_FALSE(none.NearbyEnemyFound);
    EXPECT_EQ(none.EnemyPosition, glm::vec3(0));

    // The list's order decides, not the distance: far (9) is out of range, near (1) is reported,
    // and nearer (0.5) is never preferred to it.
    std::vector<Creature*> two{&far, &near, &nearer};
    const DestinationCheck first = NavMeshAgentExtension::IsDestinationReached(walking, &two, 2);
    EXPECT_TRUE(first.NearbyEnemyFound);
    EXPECT_EQ(first.EnemyPosition, glm::vec3(1, 0, 0));

    // The agent's own creature is not skipped: at distance 0 and first in the list, it is the one
    // reported. Its position equals the zero default, so the found flag is checked as well.
    std::vector<Creature*> withSelf{&self, &near};
    EXPECT_EQ(NavMeshAgentExtension::IsDestinationReached(walking, &withSelf, 2).EnemyPosition, glm::vec3(0));
    EXPECT_TRUE(NavMeshAgentExtension::IsDestinationReached(walking, &withSelf, 2).NearbyEnemyFound);

    // Arrival comes before enemies: near is still within 2 units, yet it is not reported.
    const DestinationCheck done = NavMeshAgentExtension::IsDestinationReached(arrived, &two, 2);
    EXPECT_TRUE(done.DestinationReached);
    EXPECT_FALSE(done.NearbyEnemyFound);
}

/// An L-shaped walkway (top at y = 0): a leg x -1..1 z -6..0 and a crossing x -1..9 z 0..2, so a walk
/// from the leg's end to the crossing's end turns once: the start, two corners round the turn, the end.
struct Walkway : testing::Test {
    Engine::NavMeshWorld world;
    Engine::NavMeshPath path;

    Walkway() {
        Engine::NavMeshBuilder builder;
        // Boxes are given as centre and half size, so z -3 with 3 spans -6..0. The two meet at z =
        // 0, which joins the leg to the crossing.
        builder.AddBox({0, -0.5f, -3}, {1, 0.5f, 3});
        builder.AddBox({4, -0.5f, 1}, {5, 0.5f, 1});
        world.Add(builder.Build(Engine::NavMeshBuildSettings{}));
    }
};

TEST_F(Walkway, APathLengthSumsTheLegsFromTheSource) {
    std::array<glm::vec3, 16> corners{};
    float length = -1;
    const glm::vec3 from{0, 0, -5};
    const glm::vec3 to{8, 0, 1};
    ASSERT_TRUE(NavMeshUtil::TryCalculatePathLength(world, from, to, 0.5f, corners, path, length, -1));
    // From the source itself (it stands off the mesh surface) to the first corner, then corner to corner.
    EXPECT_NEAR(length, glm::distance(from, path.Corners()[0]) + path.Length(), 1e-4f);
    // Without this gap the check above could not tell a sum begun at the source from one begun at
    // the first corner.
    EXPECT_GT(glm::distance(from, path.Corners()[0]), 0.01f);
    // Round the turn: longer than the straight line, shorter than the walk along the centre lines.
    EXPECT_GT(length, glm::distance(from, to) + 0.1f);
    // Along the centre lines it is 6 units from z -5 to 1 and 8 from x 0 to 8; the straight line
    // is 10.
    EXPECT_LT(length, 6.0f + 8.0f);
}

TEST_F(Walkway, AFullCornersBufferFails) {
    float length = -1;
    ASSERT_TRUE(world.CalculatePath({0, 0, -5}, {8, 0, 1}, -1, path));
    ASSERT_EQ(path.CornerCount(), 4);
    // Exactly as many slots as the path has corners. A full buffer is refused even when everything
    // fits, so a caller needs at least one slot more than its longest path.
    std::array<glm::vec3, 4> corners{};
    try {
        NavMeshUtil::TryCalculatePathLength(world, {0, 0, -5}, {8, 0, 1}, 0.5f, corners, path, length, -1);
        FAIL() << "no error";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Corners buffer size reached.");
    }
}

TEST_F(Walkway, NoMeshPointNearTheTargetGivesNoLength) {
    std::array<glm::vec3, 16> corners{};
    float length = -1;
    // The target is 21 units past the mesh in x and 28 in z. Failure is a false result, not an
    // exception, and the length is overwritten with 0 instead of keeping its -1.
    EXPECT_FALSE(NavMeshUtil::TryCalculatePathLength(world, {0, 0, -5}, {30, 0, 30}, 0.5f, corners, path, length, -1));
    EXPECT_EQ(length, 0.0f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Interaction
