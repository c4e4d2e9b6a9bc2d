/*
 * Walks a creature over a small nav mesh yard and checks when a goal counts as reached, how much
 * path is left and how the awaited task of a move ends. Two parameterised suites call the distance
 * functions directly, while the others start a move, step the frame loop and then read the task's
 * status and the creature's position. A move ends as Succeeded once the creature comes to rest,
 * even short of its goal, and as Canceled when a newer move, a stop or the creature's destruction
 * cuts it off.
 */
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/utils/random/EngineRandom.h"
#include "tests/game/combat/creatures/CreatureTestSupport.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Engine::NavMeshPathStatus;
using Engine::TaskStatus;

struct ReachedCase {
    std::string name;
    glm::vec3 offset;
    bool reached;
};

class DestinationReached : public testing::TestWithParam<ReachedCase> {};

// Height is ignored: {0.005, 7, 0} counts as reached although it lies seven units up. The diagonal
// case measures sqrt(0.008² + 0.008²), about 0.0113, so comparing each axis alone with a hundredth
// would wrongly accept it.
TEST_P(DestinationReached, CountsTheHorizontalDistanceOnly) {
    NavYard yard;
    CreatureMotion* creature = yard.MakeCreature("Crawler", {-5, 0, -5});
    const glm::vec3 at = NavYard::Position(creature);
    EXPECT_EQ(creature->IsDestinationReached(at + GetParam().offset), GetParam().reached);
}

INSTANTIATE_TEST_SUITE_P(
    CreatureMotion, DestinationReached,
    testing::Values(ReachedCase{"half_a_hundredth_away", {0.005f, 0, 0}, true},
                    ReachedCase{"half_a_hundredth_away_far_above", {0.005f, 7, 0}, true},
                    ReachedCase{"half_a_hundredth_away_below", {0, -3, 0.005f}, true},
                    ReachedCase{"a_hundredth_and_more_away", {0.011f, 0, 0}, false},
                    ReachedCase{"diagonal_past_a_hundredth", {0.008f, 0, 0.008f}, false}),
    [](const testing::TestParamInfo<ReachedCase>& info) { return info.param.name; });

struct RemainCase {
    std::string name;
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status;
    bool pending;
    float distance;
};

class RemainDistance : public testing::TestWithParam<RemainCase> {};

// -1 means there is no usable path, which differs from 0, the answer for a path of a single
// corner. Callers must not read -1 as being very close.
TEST_P(RemainDistance, SumsTheCornersOfAUsablePath) {
    const RemainCase& c = GetParam();
    EXPECT_FLOAT_EQ(CreatureMotion::RemainDistance(c.corners, c.status, c.pending), c.distance);
}

// The three corners give 5 + 2 = 7, and a partial path is still summed. The last two cases use
// corners that would add up to 5, so the -1 can come only from the status or the pending flag.
INSTANTIATE_TEST_SUITE_P(
    CreatureMotion, RemainDistance,
    testing::Values(RemainCase{"no_corners", {}, NavMeshPathStatus::Complete, false, -1},
                    RemainCase{"one_corner", {{1, 0, 1}}, NavMeshPathStatus::Complete, false, 0},
                    RemainCase{"two_corners", {{0, 0, 0}, {3, 0, 4}}, NavMeshPathStatus::Complete, false, 5},
                    RemainCase{"three_corners_partial", {{0, 0, 0}, {3, 0, 4}, {3, 0, 6}}, NavMeshPathStatus::Partial, false, 7},
                    RemainCase{"invalid", {{0, 0, 0}, {3, 0, 4}}, NavMeshPathStatus::Invalid, false, -1},
                    RemainCase{"pending", {{0, 0, 0}, {3, 0, 4}}, NavMeshPathStatus::Complete, true, -1}),
    [](const testing::TestParamInfo<RemainCase>& info) { return info.param.name; });

TEST(CreatureMotion, AWalkRoundTheBlockArrivesAndMeasuresItsPathOnTheWay) {
    NavYard yard;
    CreatureMotion* creature = yard.MakeCreature("Crawler", {-2, 0, -5});
    EXPECT_EQ(creature->GetRemainDistance(), -1) << "no path yet";
    EXPECT_FALSE(creature->IsMoving()) << "the run stops the agent";

    Engine::Task<> move = creature->MoveToTargetAsync(glm::vec3(8, 0, -5), {}, 0);
    EXPECT_TRUE(creature->IsMoving());
    // Round the block's end at z = 6: far longer than the straight 10.
    const float planned = creature->GetRemainDistance();
    // From (-2, -5) to the block's corner at (2, 6) is about 11.7, its end adds 2, and the way
    // down to (8, -5) is another 11.7. That makes about 25.4, so 20 leaves room for the exact
    // corners.
    EXPECT_GT(planned, 20.0f);
    // What is left shrinks as it walks: a follower halts by it at its stoppage distance.
    yard.loop.Step(60);
    const glm::vec3 walked = NavYard::Position(creature);
    // Guards the next check: the remaining distance can be expected to drop by more than 1 only if
    // the creature really walked.
    ASSERT_GT(glm::distance(walked, glm::vec3(-2, 0, -5)), 1.0f);
    EXPECT_LT(creature->GetRemainDistance(), planned - 1.0f);
    // The cap of 400 frames is 20 seconds of game time at 0.05 s a frame, so a move that hangs
    // fails the test instead of blocking it.
    ASSERT_TRUE(yard.loop.StepUntil([&] { return move.IsCompleted(); }, 400));
    EXPECT_EQ(move.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(creature->IsDestinationReached({8, 0, -5}));
    EXPECT_FALSE(creature->IsMoving());
}

TEST(CreatureMotion, ANewerMoveEndsTheOlderOnesAwaitAsCancelled) {
    NavYard yard;
    CreatureMotion* creature = yard.MakeCreature("Crawler", {-5, 0, -5});
    Engine::Task<> first = creature->MoveToTargetAsync(glm::vec3(-5, 0, 5), {}, 0);
    yard.loop.Step(3);
    // The second goal lies the opposite way, so arriving there shows that the creature dropped the
    // first one.
    Engine::Task<> second = creature->MoveToTargetAsync(glm::vec3(-8, 0, -8), {}, 0);
    yard.loop.Step();
    EXPECT_EQ(first.Status(), TaskStatus::Canceled);
    ASSERT_TRUE(yard.loop.StepUntil([&] { return second.IsCompleted(); }, 400));
    EXPECT_EQ(second.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(creature->IsDestinationReached({-8, 0, -8}));
}

TEST(CreatureMotion, StopMoveToTargetHaltsTheCreatureAndClearsItsPath) {
    NavYard yard;
    CreatureMotion* creature = yard.MakeCreature("Crawler", {-5, 0, -5});
    Engine::Task<> move = creature->MoveToTargetAsync(glm::vec3(-5, 0, 5), {}, 0);
    yard.loop.Step(10);
    // The await ends within one frame of the stop, but the body still has speed to lose. That is
    // why the resting position is taken only after 20 more frames.
    creature->StopMoveToTarget();
    yard.loop.Step();
    EXPECT_EQ(move.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(creature->Agent()->HasPath());
    EXPECT_EQ(creature->GetRemainDistance(), -1);
    yard.loop.Step(20); // braking
    const glm::vec3 rest = NavYard::Position(creature);
    yard.loop.Step(20);
    EXPECT_LT(glm::distance(rest, NavYard::Position(creature)), 1e-4f);
    // The goal is at z = 5, so resting below z = 4 proves that the creature was halted on its way
    // and did not simply arrive.
    EXPECT_LT(rest.z, 5.0f - 1.0f);
}

TEST(CreatureMotion, DestroyingTheCreatureEndsItsMove) {
    NavYard yard;
    CreatureMotion* creature = yard.MakeCreature("Crawler", {-5, 0, -5});
    Engine::Task<> move = creature->MoveToTargetAsync(glm::vec3(-5, 0, 5), {}, 0);
    yard.loop.Step(2);
    // The test owns the task, so its status can still be read once the creature is gone. The
    // creature pointer must not be used from here on.
    Engine::GameObject::Destroy(creature->GetGameObject());
    yard.loop.Step(2);
    EXPECT_EQ(move.Status(), TaskStatus::Canceled);
}

struct NowhereCase {
    std::string name;
    glm::vec3 destination;
};

class MoveThatCannotArrive : public testing::TestWithParam<NowhereCase> {};

// Without the end at rest such a move waited for ever, and so did whoever awaited it.
TEST_P(MoveThatCannotArrive, EndsWhereTheCreatureStands) {
    NavYard yard;
    // Starts beyond the block, which ends at x = 4, so nothing stands between the creature and the
    // yard's edge on the island's side.
    CreatureMotion* creature = yard.MakeCreature("Crawler", {5, 0, 0});
    Engine::Task<> move = creature->MoveToTargetAsync(GetParam().destination, {}, 0);
    ASSERT_TRUE(yard.loop.StepUntil([&] { return move.IsCompleted(); }, 400)) << "the move never ended";
    EXPECT_EQ(move.Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(creature->IsDestinationReached(GetParam().destination));
    // The yard ends at x = 10 and the island begins at x = 14, so a larger x would mean that the
    // creature had crossed the gap.
    EXPECT_LE(NavYard::Position(creature).x, 10.0f) << "it stays on the yard";
}

INSTANTIATE_TEST_SUITE_P(CreatureMotion, MoveThatCannotArrive,
                         testing::Values(NowhereCase{"off_every_mesh", {60, 0, 60}},
                                         NowhereCase{"on_the_island_partial_path", {16, 0, 0}}),
                         [](const testing::TestParamInfo<NowhereCase>& info) { return info.param.name; });

/// Where the walker's move ends when it passes a standing enemy, under `seed`.
glm::vec3 WalkPastAnEnemy(std::uint32_t seed, bool* endedBeforeTheGoal) {
    // Seeded before anything else, so that each random draw of the walk repeats for the same seed.
    Utils::Random::EngineRandom::SetSeed(seed);
    NavYard yard;
    CreatureMotion* walker = yard.MakeCreature("Walker", {-8, 0, 8});
    Engine::GameObject* standing = yard.scene->CreateGameObject("Standing");
    // Half a unit off the straight line z = 8, well inside the 1.5 given to the move, so the
    // walker is bound to meet it.
    standing->GetTransform()->SetPosition({-3, 0, 8.5f});
    auto* enemy = standing->AddComponent<EnemyFlow>();
    Engine::Task<> move = walker->MoveToTargetAsync(glm::vec3(0, 0, 8), {enemy}, 1.5f);
    EXPECT_TRUE(yard.loop.StepUntil([&] { return move.IsCompleted(); }, 400));
    EXPECT_EQ(move.Status(), TaskStatus::Succeeded);
    *endedBeforeTheGoal = !walker->IsDestinationReached({0, 0, 8});
    return NavYard::Position(walker);
}

TEST(CreatureMotion, PassingAnEnemyStepsAsideToASampledPointAndTheMoveEndsThere) {
    bool aside = false;
    const glm::vec3 end = WalkPastAnEnemy(31, &aside);
    EXPECT_TRUE(aside) << "the first destination is not resumed";
    EXPECT_GT(glm::distance(end, glm::vec3(0, 0, 8)), 1.0f);
    EXPECT_LT(glm::distance(end, glm::vec3(-3, 0, 8.5f)), 4.0f) << "it ended beside the enemy it met";

    bool again = false;
    // Compared exactly, without a tolerance: a fresh yard under the same seed has to replay the
    // walk to the same point.
    EXPECT_EQ(WalkPastAnEnemy(31, &again), end) << "the side point comes from the seeded source";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
