/*
 * Tests the physics world's queries directly, without scene objects: overlaps, rays, world bounds
 * and the refusal of bad colliders. Most tests build a world, add colliders through small helpers
 * and query at once, with no simulation step between. Table-driven cases place shapes just inside
 * and just outside a computed limit, so an approximate test against bounding boxes would fail
 * them. Results go into buffers supplied by the caller, whose size limits how many hits come back.
 */
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

// Layers are bit positions, not masks: queries use 1u << Walls, while a collider's layer field
// takes the plain number.
constexpr int Walls = 9;
constexpr int Attack = 13;

ColliderId AddSphere(PhysicsWorld& world, glm::vec3 at, float radius, int layer = 0, bool trigger = false) {
    ColliderDesc desc;
    desc.shape = ShapeDesc::Sphere(radius);
    desc.pose.position = at;
    desc.layer = layer;
    desc.isTrigger = trigger;
    return world.AddCollider(desc);
}

ColliderId AddBox(PhysicsWorld& world, glm::vec3 at, glm::vec3 size, int layer = 0, bool trigger = false,
                  glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    // The size is the full edge length, unlike the half extents that OverlapBox takes.
    ColliderDesc desc;
    desc.shape = ShapeDesc::Box(size);
    desc.pose.position = at;
    desc.pose.rotation = rotation;
    desc.layer = layer;
    desc.isTrigger = trigger;
    return world.AddCollider(desc);
}

struct OverlapCase {
    std::string name;
    int solidsInRange;
    int triggersInRange;
    int outOfRange;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    // This world setting matters only in rows that use UseGlobal; the other rows set it against
    // the expected result to show that an explicit choice wins.
    bool globalHitsTriggers;
    // One number serves both the sphere and the box query, so the colliders must lie inside both
    // volumes or outside both.
    int expected;
};

class OverlapCount : public testing::TestWithParam<OverlapCase> {};

// Colliders on the attack layer in a ring of radius 2 (inside a 3 m query), others at 10 m, plus a
// ring of "Walls" colliders that only a mask with that bit sees.
TEST_P(OverlapCount, CountsWhatTheMaskAndTriggerFlagLetThroughUpToTheBuffer) {
    const OverlapCase& c = GetParam();
    PhysicsWorld world;
    world.SetQueriesHitTriggers(c.globalHitsTriggers);
    const int ring = c.solidsInRange + c.triggersInRange;
    for (int i = 0; i < ring; ++i) {
        const float a = float(i) / float(std::max(ring, 1)) * 6.2831853f;
        // The first solidsInRange spheres are solid and the rest of the ring are triggers. With
        // many spheres they overlap each other, which does not change the count.
        AddSphere(world, glm::vec3(std::cos(a) * 2.0f, 0, std::sin(a) * 2.0f), 0.2f, Attack, i >= c.solidsInRange);
    }
    for (int i = 0; i < c.outOfRange; ++i)
        AddSphere(world, glm::vec3(10.0f + float(i), 0, 0), 0.5f, Attack);
    // These five boxes sit at heights from -0.6 to 0.6, inside the sphere of radius 3 and the
    // box's half height of 1.
    for (int i = 0; i < 5; ++i)
        AddBox(world, glm::vec3(0, float(i) * 0.3f - 0.6f, 0), glm::vec3(0.2f), Walls);

    // The buffers hold 24 ids, which is the limit that the 40-collider row runs into.
    std::array<ColliderId, 24> sphereHits;
    std::array<ColliderId, 24> boxHits;
    EXPECT_EQ(world.OverlapSphere(glm::vec3(0), 3.0f, c.mask, sphereHits, c.triggers), c.expected);
    // Half extents of 2.5 cover the ring of radius 2 together with the spheres' own radius of 0.2,
    // and the colliders from x = 10 on stay outside.
    EXPECT_EQ(world.OverlapBox(glm::vec3(0), glm::vec3(2.5f, 1, 2.5f), glm::quat(1, 0, 0, 0), c.mask, boxHits, c.triggers),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Overlap, OverlapCount,
    testing::Values(
        OverlapCase{"few_on_layer", 5, 0, 3, 1u << Attack, QueryTriggerInteraction::Collide, true, 5},
        OverlapCase{"more_than_the_buffer_stops_at_24", 40, 0, 0, 1u << Attack, QueryTriggerInteraction::Collide, true, 24},
        OverlapCase{"exactly_24", 24, 0, 0, 1u << Attack, QueryTriggerInteraction::Collide, true, 24},
        OverlapCase{"walls_layer_only", 5, 0, 0, 1u << Walls, QueryTriggerInteraction::Collide, true, 5},
        OverlapCase{"both_layers", 5, 0, 0, (1u << Walls) | (1u << Attack), QueryTriggerInteraction::Collide, true, 10},
        OverlapCase{"other_layer_sees_nothing", 5, 0, 0, 1u << 3, QueryTriggerInteraction::Collide, true, 0},
        OverlapCase{"triggers_included", 4, 3, 0, 1u << Attack, QueryTriggerInteraction::Collide, false, 7},
        OverlapCase{"triggers_ignored", 4, 3, 0, 1u << Attack, QueryTriggerInteraction::Ignore, true, 4},
        OverlapCase{"global_setting_on", 4, 3, 0, 1u << Attack, QueryTriggerInteraction::UseGlobal, true, 7},
        OverlapCase{"global_setting_off", 4, 3, 0, 1u << Attack, QueryTriggerInteraction::UseGlobal, false, 4}),
    [](const auto& info) { return info.param.name; });

TEST(Overlap, ShapesAreTestedExactlyNotByTheirBoxes) {
    PhysicsWorld world;
    // The sphere's corner region overlaps this box's bounds but not the sphere itself.
    const ColliderId corner = AddBox(world, glm::vec3(1.9f, 1.9f, 0), glm::vec3(0.4f));
    // The box above has its nearest corner at (1.7, 1.7, 0), 2.40 from the centre and so beyond
    // the radius of 2, though each coordinate is below 2. This one has a face at x = 1.9 and is
    // hit.
    const ColliderId touching = AddBox(world, glm::vec3(2.1f, 0, 0), glm::vec3(0.4f));
    std::array<ColliderId, 4> hits;
    ASSERT_EQ(world.OverlapSphere(glm::vec3(0), 2.0f, AllLayers, hits), 1);
    EXPECT_EQ(hits[0], touching);
    (void)corner;
}

// Each shape just within and just beyond a 1 m query sphere at the origin, turned, scaled and with
// its centre moved off the object, as the colliders of a level are.
TEST(Overlap, SphereQueriesMeetEveryShapeAtItsTrueSurface) {
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // A shape meets the query when its nearest surface point is within 1 of the origin. For a
    // sphere of radius 0.5 or a cube face the limit is 1.5, so 1.49 hits and 1.51 does not. A cube
    // turned by 45 degrees has its limit at 1 + 0.707 = 1.707. The edge at (0.75, 0.75) is 1.06
    // away and misses, and the cube centred off its object has its face at 2.45 - 1 - 0.5 = 0.95.
    const struct {
        const char* name;
        // A capsule's height includes its caps: height 4 reaches 2 from the centre, so the upright
        // one at y = 3.01 ends 1.01 away and misses, while the lying one at x = 2.99 ends 0.99
        // away and hits.
        ShapeDesc shape;
        glm::vec3 at;
        glm::quat rotation;
        // Scale applies to the radius: 0.5 doubled is 1, so a centre at 1.9 is within the limit of
        // 2.
        glm::vec3 scale;
        bool expected;
    } cases[] = {
        {"sphere within", ShapeDesc::Sphere(0.5f), {1.49f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), true},
        {"sphere beyond", ShapeDesc::Sphere(0.5f), {1.51f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), false},
        {"scaled sphere", ShapeDesc::Sphere(0.5f), {0, 0, 1.9f}, {1, 0, 0, 0}, glm::vec3(2), true},
        {"box face within", ShapeDesc::Box({1, 1, 1}), {1.49f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), true},
        {"box face beyond", ShapeDesc::Box({1, 1, 1}), {1.51f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), false},
        // The corner turned towards the query reaches 0.707 from the box centre.
        {"turned box corner within", ShapeDesc::Box({1, 1, 1}), {1.69f, 0, 0}, yaw45, glm::vec3(1), true},
        {"turned box corner beyond", ShapeDesc::Box({1, 1, 1}), {1.73f, 0, 0}, yaw45, glm::vec3(1), false},
        {"box edge beyond", ShapeDesc::Box({1, 1, 1}), {1.25f, 1.25f, 0}, {1, 0, 0, 0}, glm::vec3(1), false},
        {"box centred off its object", ShapeDesc::Box({1, 1, 1}, {0, 0, -1}), {0, 0, 2.45f}, {1, 0, 0, 0}, glm::vec3(1), true},
        {"upright capsule side", ShapeDesc::Capsule(0.5f, 4.0f), {1.49f, 1.4f, 0}, {1, 0, 0, 0}, glm::vec3(1), true},
        {"upright capsule cap", ShapeDesc::Capsule(0.5f, 4.0f), {0, 3.01f, 0}, {1, 0, 0, 0}, glm::vec3(1), false},
        {"lying capsule end", ShapeDesc::Capsule(0.5f, 4.0f, glm::vec3(0), 0), {2.99f, 0, 0}, {1, 0, 0, 0}, glm::vec3(1), true},
        {"lying capsule side", ShapeDesc::Capsule(0.5f, 4.0f, glm::vec3(0), 2), {1.51f, 0, 1}, {1, 0, 0, 0}, glm::vec3(1), false},
    };
    for (const auto& c : cases) {
        // A new world for each case means that the only possible hit is the shape under test.
        PhysicsWorld world;
        ColliderDesc desc;
        desc.shape = c.shape;
        desc.pose.position = c.at;
        desc.pose.rotation = c.rotation;
        desc.pose.scale = c.scale;
        const ColliderId id = world.AddCollider(desc);
        std::array<ColliderId, 2> hits;
        const int count = world.OverlapSphere(glm::vec3(0), 1.0f, AllLayers, hits);
        EXPECT_EQ(count == 1, c.expected) << c.name;
        // The id is read only after a hit; with a count of zero the buffer's content means
        // nothing.
        EXPECT_TRUE(count == 0 || hits[0] == id) << c.name;
    }
}

// A 1 m cube at the origin asked about boxes around it: face to face, corner to face, and boxes
// turned so that only their own axes or the edge crossings keep them apart.
TEST(Overlap, BoxQueriesMeetTurnedBoxesAtTheirTrueSurface) {
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const glm::quat roll45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // Unturned cubes touch at 1.0 between centres, and one turned by 45 degrees at 0.5 + 0.707 =
    // 1.207. The rolled cube's lowest edge is at 1.2 - 0.707 = 0.493, just under the top at 0.5.
    // For the cube turned both ways, an axis from crossing edges, about (0.816, 0.577, 0),
    // decides: the half widths add up to 1.393, and the centres are 1.323 apart along it in the
    // first row and 1.463 in the second.
    const struct {
        const char* name;
        glm::vec3 at;
        glm::quat rotation;
        bool expected;
    } cases[] = {
        {"faces within", {0.99f, 0, 0}, {1, 0, 0, 0}, true},
        {"faces beyond", {1.01f, 0, 0}, {1, 0, 0, 0}, false},
        {"turned corner within", {1.2f, 0, 0}, yaw45, true},
        {"turned corner beyond", {1.22f, 0, 0}, yaw45, false},
        // Rolled: its lowest edge dips 0.707 below its centre, into the cube's top.
        {"crossing edges within", {0.4f, 1.2f, 0}, roll45, true},
        {"turned both ways within", {0.95f, 0.95f, 0}, yaw45 * roll45, true},
        // Its bounds overlap the cube, and so do its shadows on the cube's own axes.
        {"turned both ways beyond", {1.05f, 1.05f, 0}, yaw45 * roll45, false},
    };
    for (const auto& c : cases) {
        PhysicsWorld world;
        const ColliderId id = AddBox(world, c.at, glm::vec3(1), 0, false, c.rotation);
        std::array<ColliderId, 2> hits;
        // The query cube has half extents of 0.5, the same size as the collider added with a full
        // size of 1.
        const int count = world.OverlapBox(glm::vec3(0), glm::vec3(0.5f), glm::quat(1, 0, 0, 0), AllLayers, hits);
        EXPECT_EQ(count == 1, c.expected) << c.name;
        EXPECT_TRUE(count == 0 || hits[0] == id) << c.name;
    }
}

TEST(Overlap, OrientedBoxFollowsItsRotation) {
    PhysicsWorld world;
    const ColliderId ahead = AddSphere(world, glm::vec3(0, 0, 4), 0.2f);
    std::array<ColliderId, 4> hits;
    const glm::vec3 halfExtents(0.5f, 0.5f, 5.0f);
    // The box reaches 5 along Z and so contains the sphere at z = 4. The 90 degree turn below
    // swings the long side onto X, leaving only 0.5 along Z.
    EXPECT_EQ(world.OverlapBox(glm::vec3(0), halfExtents, glm::quat(1, 0, 0, 0), AllLayers, hits), 1);
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(world.OverlapBox(glm::vec3(0), halfExtents, yaw90, AllLayers, hits), 0);
    (void)ahead;
}

TEST(Overlap, DisabledAndRemovedCollidersAreNotSeenAndMovedOnesAreSeenAtOnce) {
    PhysicsWorld world;
    const ColliderId a = AddSphere(world, glm::vec3(0), 0.5f);
    const ColliderId b = AddSphere(world, glm::vec3(1, 0, 0), 0.5f);
    const ColliderId c = AddSphere(world, glm::vec3(50, 0, 0), 0.5f);
    std::array<ColliderId, 8> hits;
    world.SetEnabled(a, false);
    world.RemoveCollider(b);
    Pose moved;
    moved.position = glm::vec3(0.5f, 0, 0);
    world.SetPose(c, moved);
    // The three changes above must show in the very next query, with no update call between. Only
    // c is left, moved from x = 50 to 0.5.
    ASSERT_EQ(world.OverlapSphere(glm::vec3(0), 2.0f, AllLayers, hits), 1);
    EXPECT_EQ(hits[0], c);
    EXPECT_FALSE(world.Contains(b));
    // An id does not survive removal: using it afterwards throws instead of being ignored.
    EXPECT_THROW(world.SetPose(b, moved), KeyNotFoundException);
}

TEST(Overlap, ObjectWithTwoCollidersInRangeIsListedTwice) {
    PhysicsWorld world;
    int owner = 0;
    ColliderDesc desc;
    // The owner serves here only as an identity to compare, so the address of a local variable is
    // enough; the test never reads through it.
    desc.owner = reinterpret_cast<Collider*>(&owner);
    desc.shape = ShapeDesc::Sphere(0.3f);
    world.AddCollider(desc);
    // The same description is reused with its owner unchanged, so both colliders belong to one
    // object. Queries list colliders, not objects, and callers that want each object once must
    // remove the repeats themselves.
    desc.shape = ShapeDesc::Box(glm::vec3(0.5f), glm::vec3(0.5f, 0, 0));
    world.AddCollider(desc);
    std::array<ColliderId, 8> hits;
    ASSERT_EQ(world.OverlapSphere(glm::vec3(0), 1.0f, AllLayers, hits), 2);
    EXPECT_EQ(world.GetOwner(hits[0]), world.GetOwner(hits[1]));
}

struct RayCase {
    std::string name;
    int wallsOnRay;
    int capacity;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    int expected;
};

class RaycastAllHits : public testing::TestWithParam<RayCase> {};

// Boxes one metre apart along +Z, every third one a trigger, plus boxes beside the ray.
TEST_P(RaycastAllHits, ReturnsEveryColliderOnTheRayOncePerCollider) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    std::set<ColliderId> expectedIds;
    for (int i = 0; i < c.wallsOnRay; ++i) {
        // Walls 2, 5, 8 and so on are triggers, so eight walls hold two triggers and six solid
        // ones.
        const bool trigger = i % 3 == 2;
        const ColliderId id = AddBox(world, glm::vec3(0, 0, 2.0f + float(i)), glm::vec3(2, 2, 0.2f), Walls, trigger);
        // A wall is in reach when its near face is: 2 + i - 0.1 <= 100 holds up to i = 98, which
        // gives the 99 hits in the table.
        const bool inReach = 2.0f + float(i) - 0.1f <= 100.0f;
        if ((c.mask & (1u << Walls)) && inReach && (!trigger || c.triggers == QueryTriggerInteraction::Collide))
            expectedIds.insert(id);
        // These boxes start at x = 4.5, well off the ray, and must never appear in the results.
        AddBox(world, glm::vec3(5, 0, 2.0f + float(i)), glm::vec3(1), Walls);
    }
    // This box stands in front of all the walls on another layer, so a masked-out collider must
    // neither be reported nor block the ray.
    AddBox(world, glm::vec3(0, 0, 1.0f), glm::vec3(1), Attack);
    std::vector<RaycastHit> hits(size_t(c.capacity));
    // The direction has length 2 on purpose: the distances checked below are in metres, so the
    // world must normalize it.
    const int count = world.RaycastAll(glm::vec3(0), glm::vec3(0, 0, 2), 100.0f, c.mask, hits, c.triggers);
    ASSERT_EQ(count, c.expected);
    std::set<ColliderId> seen;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[size_t(i)];
        seen.insert(hit.colliderId);
        // Each wall's near face is 0.1 in front of its centre, facing the ray.
        const float z = world.GetPose(hit.colliderId).position.z - 0.1f;
        EXPECT_NEAR(hit.distance, z, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, z, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    EXPECT_EQ(int(seen.size()), count) << "one hit per collider";
    // A full buffer may hold only part of the hits, and which part is not fixed here, so the exact
    // set is compared only when there was room to spare.
    if (count < c.capacity) {
        EXPECT_EQ(seen, expectedIds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ray, RaycastAllHits,
    testing::Values(RayCase{"all_solid_walls", 8, 64, 1u << Walls, QueryTriggerInteraction::Ignore, 6},
                    RayCase{"with_triggers", 8, 64, 1u << Walls, QueryTriggerInteraction::Collide, 8},
                    RayCase{"buffer_full", 80, 64, 1u << Walls, QueryTriggerInteraction::Collide, 64},
                    RayCase{"beyond_max_distance_not_hit", 120, 128, 1u << Walls, QueryTriggerInteraction::Collide, 99},
                    RayCase{"other_layer", 8, 64, 1u << 4, QueryTriggerInteraction::Collide, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Raycast, ZeroDirectionAndEmptyBufferHitNothing) {
    PhysicsWorld world;
    AddBox(world, glm::vec3(0, 0, 2), glm::vec3(1));
    std::array<RaycastHit, 4> hits;
    // A zero vector can't be normalized, so it has to count as no hit instead of giving
    // meaningless distances.
    EXPECT_EQ(world.RaycastAll(glm::vec3(0), glm::vec3(0), 10.0f, AllLayers, hits), 0);
    EXPECT_EQ(world.RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1), 10.0f, AllLayers, std::span<RaycastHit>()), 0);
    RaycastHit nearest;
    ASSERT_TRUE(world.Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 10.0f, AllLayers, nearest));
    // The cube's near face is at 2 - 0.5 = 1.5.
    EXPECT_NEAR(nearest.distance, 1.5f, 1e-3f);
}

struct BoundsCase {
    std::string name;
    ShapeDesc shape;
    Pose pose;
    glm::vec3 min;
    glm::vec3 max;
};

class ColliderBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(ColliderBounds, WrapTheShapeInWorldSpace) {
    const BoundsCase& c = GetParam();
    PhysicsWorld world;
    ColliderDesc desc;
    desc.shape = c.shape;
    desc.pose = c.pose;
    const Bounds b = world.GetBounds(world.AddCollider(desc));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.Min()[i], c.min[i], 1e-3f) << i;
        EXPECT_NEAR(b.Max()[i], c.max[i], 1e-3f) << i;
    }
}

Pose MakePose(glm::vec3 at, float yawDegrees = 0, glm::vec3 scale = glm::vec3(1)) {
    // The values follow the order of the pose's members: position, rotation, scale.
    return Pose{at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)), scale};
}

// A 90 degree yaw swaps the X and Z extents. Scale also moves an offset centre: y = 1 doubled is
// 2, and with a half height of 1 the box spans 1 to 3. A sphere stays round and takes the largest
// scale, so 1 x 3 = 3 on each axis. Capsule heights include the caps, so height 3 along X gives
// 1.5 each way.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ColliderBounds,
    testing::Values(
        BoundsCase{"box", ShapeDesc::Box(glm::vec3(2, 4, 6)), MakePose(glm::vec3(1, 0, 0)), {0, -2, -3}, {2, 2, 3}},
        BoundsCase{"box_turned_90", ShapeDesc::Box(glm::vec3(2, 4, 6)), MakePose(glm::vec3(0), 90), {-3, -2, -1}, {3, 2, 1}},
        BoundsCase{"box_scaled_with_centre", ShapeDesc::Box(glm::vec3(1), glm::vec3(0, 1, 0)),
                   MakePose(glm::vec3(0), 0, glm::vec3(2)), {-1, 1, -1}, {1, 3, 1}},
        BoundsCase{"sphere_largest_scale", ShapeDesc::Sphere(1), MakePose(glm::vec3(0), 0, glm::vec3(1, 3, 2)),
                   {-3, -3, -3}, {3, 3, 3}},
        BoundsCase{"capsule_upright", ShapeDesc::Capsule(0.5f, 2, glm::vec3(0, 1, 0)), MakePose(glm::vec3(0)),
                   {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f}},
        BoundsCase{"capsule_along_x", ShapeDesc::Capsule(0.5f, 3, glm::vec3(0), 0), MakePose(glm::vec3(0)),
                   {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return info.param.name; });

TEST(Bounds, ClosestPointAndContains) {
    // The constructor takes a centre and a full size, so this box runs from -1 to 1 on each axis.
    const Bounds b(glm::vec3(0), glm::vec3(2));
    EXPECT_TRUE(b.Contains(glm::vec3(1, 1, 1)));
    EXPECT_FALSE(b.Contains(glm::vec3(1.01f, 0, 0)));
    EXPECT_EQ(b.ClosestPoint(glm::vec3(0.5f, 0, 0)), glm::vec3(0.5f, 0, 0));
    // Each coordinate is clamped on its own: 5 becomes 1, -5 becomes -1, and 0.5 is already inside
    // and stays.
    EXPECT_EQ(b.ClosestPoint(glm::vec3(5, -5, 0.5f)), glm::vec3(1, -1, 0.5f));
}

TEST(Colliders, BadDescriptionsAreRefused) {
    PhysicsWorld world;
    ColliderDesc desc;
    // A layer selects one bit of a 32-bit mask, so 31 is the highest usable number.
    desc.layer = 32;
    EXPECT_THROW(world.AddCollider(desc), ArgumentOutOfRangeException);
    // The layer is made valid again so that the second refusal can only come from the negative
    // radius.
    desc.layer = 0;
    desc.shape = ShapeDesc::Sphere(-1);
    EXPECT_THROW(world.AddCollider(desc), ArgumentException);
    // A refused description must leave nothing behind in the world.
    EXPECT_EQ(world.ColliderCount(), 0);
}

} // namespace
