/*
 * Exercises navigation from the baked mesh up to walking agents. One small level, a floor split by
 * a wall plus a separate island, serves both the direct mesh queries and the agent tests. Query
 * tests share a single baked copy, while agent tests put a fresh one into a world that components
 * reach through a resolver. Agents are moved by calling Tick by hand with a fixed 0.05 s step, so
 * frame counts translate directly into simulated time. The last tests bake meshes from surface
 * components instead of using the builder directly.
 */
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

// A 20 x 20 floor (top at y = 0) split by a wall along Z from z = -6 to 6, and a 6 x 6 island at x = 30.
std::unique_ptr<NavMesh> BuildLevel() {
    NavMeshBuilder builder;
    // AddBox takes a centre and half extents: y = -0.5 plus 0.5 puts the top at 0, and 10 each way
    // makes the floor 20 wide.
    builder.AddBox(glm::vec3(0, -0.5f, 0), glm::vec3(10, 0.5f, 10));
    // The wall fills x from -0.5 to 0.5 and y from 0 to 2. Marking it NotWalkable keeps its flat
    // top from becoming a place to stand.
    builder.AddBox(glm::vec3(0, 1, 0), glm::vec3(0.5f, 1, 6), glm::quat(1, 0, 0, 0), NavMeshAreas::NotWalkable);
    // The island starts at x = 27 while the floor ends at x = 10, so no path can join them.
    builder.AddBox(glm::vec3(30, -0.5f, 0), glm::vec3(3, 0.5f, 3));
    return builder.Build(NavMeshBuildSettings{});
}

struct NavFixture : testing::Test {
    // The mesh is baked on first use and then shared by every test on this fixture, which saves a
    // bake per case. Tests must therefore not replace or change it.
    static std::unique_ptr<NavMesh>& Mesh() {
        static std::unique_ptr<NavMesh> mesh = BuildLevel();
        return mesh;
    }
    NavMesh& mesh = *Mesh();
};

struct PathCase {
    std::string name;
    glm::vec3 from;
    glm::vec3 to;
    int areaMask;
    NavMeshPathStatus status;
    // The length limits are used only when a path is expected; Invalid rows leave them at zero.
    float minLength;
    float maxLength;
};

class PathStatus : public NavFixture, public testing::WithParamInterface<PathCase> {};

TEST_P(PathStatus, MatchesWhereTheEndsLie) {
    const PathCase& c = GetParam();
    NavMeshPath path;
    const bool found = mesh.CalculatePath(c.from, c.to, c.areaMask, path);
    // A partial path also counts as found; only Invalid makes CalculatePath return false.
    EXPECT_EQ(found, c.status != NavMeshPathStatus::Invalid);
    EXPECT_EQ(path.Status(), c.status);
    if (c.status == NavMeshPathStatus::Invalid) {
        EXPECT_EQ(path.CornerCount(), 0);
        return;
    }
    // This has to be an ASSERT, since front() below would be undefined on an empty list of
    // corners.
    ASSERT_GE(path.CornerCount(), 2);
    // The first corner is the start moved onto the mesh, so it may differ slightly from the
    // requested point.
    EXPECT_NEAR(glm::distance(path.Corners().front(), c.from), 0.0f, 0.3f);
    EXPECT_GE(path.Length(), c.minLength);
    EXPECT_LE(path.Length(), c.maxLength);
}

INSTANTIATE_TEST_SUITE_P(
    NavMesh, PathStatus,
    testing::Values(
        PathCase{"open_floor_is_straight", {-5, 0, -8}, {5, 0, -8}, NavMeshAreas::AllAreas, NavMeshPathStatus::Complete, 9.9f, 10.1f},
        // Around the wall's end at z = 6 (plus the agent radius): longer than the straight 10.
        PathCase{"around_the_wall", {-5, 0, 0}, {5, 0, 0}, NavMeshAreas::AllAreas, NavMeshPathStatus::Complete, 15.0f, 18.0f},
        PathCase{"island_is_unreachable", {-5, 0, 0}, {30, 0, 0}, NavMeshAreas::AllAreas, NavMeshPathStatus::Partial, 15.0f, 25.0f},
        PathCase{"start_off_the_mesh", {0, 50, 0}, {5, 0, 0}, NavMeshAreas::AllAreas, NavMeshPathStatus::Invalid, 0, 0},
        PathCase{"end_far_off_the_mesh", {-5, 0, 0}, {100, 0, 100}, NavMeshAreas::AllAreas, NavMeshPathStatus::Invalid, 0, 0},
        PathCase{"area_mask_without_walkable", {-5, 0, 0}, {5, 0, 0}, 1 << 2, NavMeshPathStatus::Invalid, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavFixture, PathCornersGoAroundTheWallEnd) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMeshAreas::AllAreas, path));
    ASSERT_EQ(path.Status(), NavMeshPathStatus::Complete);
    EXPECT_NEAR(path.Corners().back().x, 5.0f, 0.2f);
    bool passesEnd = false;
    // The absolute value accepts either end of the wall, because the level is symmetric and both
    // ways round are equally long.
    for (const glm::vec3& corner : path.Corners())
        passesEnd = passesEnd || std::abs(corner.z) > 6.0f;
    EXPECT_TRUE(passesEnd);
    std::array<glm::vec3, 2> small;
    // The path has its two ends and at least one bend beyond z = 6, so three or more corners. A
    // buffer of two must cap the count instead of being overrun.
    EXPECT_EQ(path.GetCornersNonAlloc(small), 2);
}

struct SampleCase {
    std::string name;
    glm::vec3 point;
    float maxDistance;
    int areaMask;
    bool hit;
};

class Sample : public NavFixture, public testing::WithParamInterface<SampleCase> {};

TEST_P(Sample, FindsTheNearestPointWithinReach) {
    const SampleCase& c = GetParam();
    NavMeshHit hit;
    EXPECT_EQ(mesh.SamplePosition(c.point, c.maxDistance, c.areaMask, hit), c.hit);
    // The hit flag in the result must agree with the return value, so callers can test either one.
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
        EXPECT_EQ(hit.mask, 1 << NavMeshAreas::Walkable);
    } else {
        // After a miss the distance is infinite, so it can't be mistaken for a very close hit.
        EXPECT_TRUE(std::isinf(hit.distance));
    }
}

// With a reach of 2, a point 1 above the floor hits and one 3 above does not. From the wall's top
// the floor is 2 below, so a reach of 2.5 leaves sqrt(2.5² - 2²) = 1.5 sideways, enough to get
// past the wall's half width of 0.5.
INSTANTIATE_TEST_SUITE_P(
    NavMesh, Sample,
    testing::Values(SampleCase{"above_the_floor", {-5, 1, 3}, 2.0f, NavMeshAreas::AllAreas, true},
                    SampleCase{"too_far_above", {-5, 3, 3}, 2.0f, NavMeshAreas::AllAreas, false},
                    // The wall's top is not walkable: the nearest floor is beside it.
                    SampleCase{"on_the_wall", {0, 2, 0}, 2.5f, NavMeshAreas::AllAreas, true},
                    SampleCase{"masked_out", {-5, 0, 3}, 2.0f, 1 << 3, false},
                    SampleCase{"negative_distance", {-5, 0, 3}, -1.0f, NavMeshAreas::AllAreas, false}),
    [](const auto& info) { return info.param.name; });

TEST(NavMeshBuilder, RefusesBadInput) {
    NavMeshBuilder builder;
    // No geometry at all is an error of state, not of an argument, and so has a different
    // exception type from the bad indices below.
    EXPECT_THROW(builder.Build(NavMeshBuildSettings{}), InvalidOperationException);
    const glm::vec3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Indices must come in threes, and each must be below the vertex count: two indices fail, and
    // so does index 3 with vertices 0 to 2.
    const int badCount[] = {0, 1};
    const int outOfRange[] = {0, 1, 3};
    EXPECT_THROW(builder.AddTriangles(vertices, badCount), ArgumentException);
    EXPECT_THROW(builder.AddTriangles(vertices, outOfRange), ArgumentException);
    const int triangle[] = {0, 1, 2};
    EXPECT_THROW(builder.AddTriangles(vertices, triangle, 16), ArgumentException);
    builder.AddBox(glm::vec3(0), glm::vec3(0.5f), glm::quat(1, 0, 0, 0), NavMeshAreas::NotWalkable);
    // Geometry alone is not enough: a build with nothing walkable is refused just like an empty
    // one.
    EXPECT_THROW(builder.Build(NavMeshBuildSettings{}), InvalidOperationException);
    NavMeshBuildSettings bad;
    bad.agentRadius = 0;
    // The geometry is the same that failed with InvalidOperationException above, so an
    // ArgumentException here shows that the settings are checked before that outcome is reached.
    EXPECT_THROW(builder.Build(bad), ArgumentException);
}

TEST(NavMeshBuilder, TriangleSoupOfEitherWindingIsWalkable) {
    NavMeshBuilder builder;
    const glm::vec3 vertices[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The two triangles share the diagonal from vertex 0 to 2 but wind opposite ways: by the cross
    // product of their edges, the first faces down and the second up.
    const int indices[] = {0, 1, 2, 0, 3, 2};
    builder.AddTriangles(vertices, indices);
    auto mesh = builder.Build(NavMeshBuildSettings{});
    NavMeshPath path;
    EXPECT_TRUE(mesh->CalculatePath({-3, 0, -3}, {3, 0, 3}, NavMeshAreas::AllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::Complete);
}

// A minimal resolver that knows a single type, the NavMeshWorld, and so lets components reach the
// world that the test holds.
class MapResolver : public IResolver {
public:
    std::shared_ptr<NavMeshWorld> world = std::make_shared<NavMeshWorld>();
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        // The throwing lookup is built on the optional one, so both always agree on what is bound.
        auto found = TryResolveUntyped(type);
        if (!found)
            throw KeyNotFoundException("nothing bound");
        return found;
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        return type == typeid(NavMeshWorld) ? world : nullptr;
    }
};

struct AgentFixture : testing::Test {
    // The resolver is declared before the manager, which is given its address; members are
    // destroyed in reverse order, so the resolver outlives the manager.
    MapResolver resolver;
    SceneManager manager;
    Scene* scene = nullptr;
    AgentFixture() {
        // Each agent test bakes its own mesh, because the world takes ownership and some tests
        // clear it.
        resolver.world->Add(BuildLevel());
        manager.SetRootResolver(&resolver);
        scene = manager.CreateScene("Level");
    }
    NavMeshAgent* MakeAgent(glm::vec3 at) {
        GameObject* object = scene->CreateGameObject("Agent");
        // The position is set before the component is added, so that the agent starts on the mesh
        // under its object instead of at the origin.
        object->GetTransform()->SetPosition(at);
        return object->AddComponent<NavMeshAgent>();
    }
};

TEST_F(AgentFixture, AgentWalksAroundTheWallAndItsRemainingDistanceFallsToZero) {
    NavMeshAgent* agent = MakeAgent({-5, 0, 0});
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Without a path the remaining distance is infinite, not zero; zero is what an arrived agent
    // reports.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The path is ready as soon as SetDestination returns, so no tick is needed before reading it.
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    float last = agent->RemainingDistance();
    EXPECT_GT(last, 15.0f);
    int frames = 0;
    // The frame limit keeps an agent that never arrives from hanging the test.
    while (agent->HasPath() && frames < 1000) {
        agent->Tick(0.05f);
        // The distance may not grow from one tick to the next; the small slack covers float
        // rounding.
        EXPECT_LE(agent->RemainingDistance(), last + 1e-3f) << "frame " << frames;
        last = agent->RemainingDistance();
        ++frames;
    }
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_LT(glm::distance(agent->GetTransform()->Position(), glm::vec3(5, 0, 0)), 0.2f);
    // 16 m or so at 3.5 m/s, with acceleration and braking: a few seconds.
    EXPECT_GT(frames, 80);
    // At full speed 16 m takes 16 / 3.5 = 4.6 s, or about 92 ticks of 0.05 s. The limits of 80 and
    // 200 ticks allow 4 to 10 s.
    EXPECT_LT(frames, 200);
}

TEST_F(AgentFixture, StoppedAgentHoldsStillAndResetPathForgetsTheDistance) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -8});
    ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
    agent->SetIsStopped(true);
    for (int i = 0; i < 20; ++i)
        agent->Tick(0.05f);
    EXPECT_NEAR(agent->GetTransform()->Position().x, -5.0f, 1e-3f);
    // Stopping only pauses the agent: the path survives it, and ResetPath is what drops it.
    EXPECT_TRUE(agent->HasPath());
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
}

TEST_F(AgentFixture, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -8});
    agent->SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
    for (int i = 0; i < 400 && agent->HasPath(); ++i)
        agent->Tick(0.05f);
    EXPECT_FALSE(agent->HasPath());
    // The path ends once the agent is within the stopping distance, yet the distance left is still
    // reported. The lower limit of 1 shows that it did not walk on to the goal.
    EXPECT_LE(agent->RemainingDistance(), 2.0f);
    EXPECT_GT(agent->RemainingDistance(), 1.0f);
}

TEST_F(AgentFixture, WarpAndOutsideMovesPutTheAgentWhereTheObjectIs) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -8});
    // A failed warp takes the agent off the mesh instead of leaving it at its old place, and a
    // destination is refused until it is back on.
    EXPECT_FALSE(agent->Warp({0, 50, 0}));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent->Warp({30, 0.5f, 0}));
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The floor can't be reached from the island, yet SetDestination succeeds, because a partial
    // path is still one the agent can follow.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);
    // Moving the transform directly bypasses Warp. The next Tick must notice it, place the agent
    // on the floor and plan again to the same goal, which turns the status from Partial to
    // Complete.
    agent->GetTransform()->SetPosition({-5, 0, -8});
    agent->Tick(0.05f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
}

TEST_F(AgentFixture, TurnsTowardsWhereItWalksAtItsAngularSpeed) {
    NavMeshAgent* agent = MakeAgent({-5, 0, -8});
    agent->SetAngularSpeed(90.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
    for (int i = 0; i < 10; ++i)
        agent->Tick(0.05f);
    // Facing +Z at start, +X is 90 degrees away: 0.5 s at 90 deg/s turns it by at most 45.
    const glm::vec3 forward = agent->GetTransform()->Forward();
    EXPECT_GT(forward.x, 0.3f);
    EXPECT_GT(forward.z, 0.3f);
    // Another 20 ticks bring the turning time to 1.5 s, enough for 135 degrees, so the 90 degree
    // turn is finished. A forward x above 0.99 means within about 8 degrees of +X.
    for (int i = 0; i < 20; ++i)
        agent->Tick(0.05f);
    EXPECT_GT(agent->GetTransform()->Forward().x, 0.99f);
}

} // namespace

namespace {

TEST_F(AgentFixture, SurfaceBakesItsBoxesAndARebuildReplacesItsMesh) {
    // The fixture's level is dropped first, so that the mesh counts below refer only to the
    // surface.
    resolver.world->Clear();
    GameObject* ground = scene->CreateGameObject("Ground");
    // The surface sits far from the origin to show that its boxes are baked relative to its
    // object.
    ground->GetTransform()->SetPosition({100, 0, 0});
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->Boxes().push_back({{0, -0.5f, 0}, {10, 1, 10}, NavMeshAreas::Walkable});
    NavMeshSurface* surfaces[] = {surface};
    NavMeshSurface::Rebuild(surfaces);
    EXPECT_EQ(resolver.world->MeshCount(), 1);
    NavMeshAgent* agent = MakeAgent({100, 0, 0});
    EXPECT_TRUE(agent->IsOnNavMesh());
    NavMeshHit hit;
    EXPECT_TRUE(resolver.world->SamplePosition({104, 0.5f, 0}, 1.0f, NavMeshAreas::AllAreas, hit));
    // With size as full edge lengths, the floor's edge moves from x = 105 to x = 110, so the goal
    // at x = 108 below lies only on the rebuilt mesh.
    surface->Boxes()[0].size = {20, 1, 20};
    surface->Build();
    EXPECT_EQ(resolver.world->MeshCount(), 1);
    EXPECT_FALSE(agent->IsOnNavMesh()) << "its mesh was replaced";
    // The agent lost its place when the mesh was replaced; asking for a path puts it onto the new
    // mesh without a warp.
    EXPECT_TRUE(agent->SetDestination({108, 0, 8}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
}

TEST_F(AgentFixture, SurfaceWithNothingWalkableNamesItselfInTheError) {
    GameObject* ground = scene->CreateGameObject("Empty");
    auto* surface = ground->AddComponent<NavMeshSurface>();
    try {
        // The surface has no boxes, so there is nothing to bake. The error carries the object's
        // name, so an author can find the surface in a scene.
        surface->Build();
        FAIL() << "expected a failure";
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("Navigation surface 'Empty'"), std::string::npos) << e.what();
    }
}

} // namespace
