/*
 * Drives the character motor against a small physics world and checks where the capsule ends up:
 * on floors, at walls, over steps, on slopes and inside boxes. The motor keeps no state between
 * calls, so the fixture holds the position and grounded flag, feeds them into each move and stores
 * the result. Displacements are per step, which means a test's total travel is the displacement
 * times the step count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

// A 20 x 20 floor whose top is at y = 0, with the character's feet at `start`.
struct MotorFixture : testing::Test {
    PhysicsWorld world;
    CharacterShape shape;
    ColliderId self;
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    bool grounded = false;
    uint8_t flags = 0;

    MotorFixture() {
        // Box shapes take full sizes: a centre at y = -0.5 with height 1 puts the top at 0, and
        // the floor reaches 10 each way.
        AddBox(glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
        ColliderDesc desc;
        desc.shape = ShapeDesc::Capsule(shape.radius, shape.height, shape.center);
        // The character has a capsule of its own in the world. Its id is passed to every move so
        // that the motor can leave it out of its own collisions.
        self = world.AddCollider(desc);
    }
    ColliderId AddBox(glm::vec3 at, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderDesc desc;
        desc.shape = ShapeDesc::Box(size);
        desc.pose.position = at;
        desc.pose.rotation = rotation;
        return world.AddCollider(desc);
    }
    void Move(glm::vec3 displacement, int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // The grounded flag of the previous step is an input, so steps depend on their order
            // and a stale flag would carry over.
            const CharacterMove move = CharacterMotor::Move(world, self, shape, position, displacement, grounded);
            position = move.position;
            grounded = move.IsGrounded();
            flags = move.flags;
            Pose pose;
            pose.position = position;
            // The motor only returns a position; the collider has to be moved to it here, or the
            // world would keep the capsule at its old place.
            world.SetPose(self, pose);
        }
    }
    // Lets the character settle on whatever is below it.
    void Settle() { Move(glm::vec3(0, -0.2f, 0), 10); }
};

TEST_F(MotorFixture, GroundedOnAPlaneAndStaysGroundedStandingStill) {
    position = glm::vec3(0, 1, 0);
    Move(glm::vec3(0, -0.2f, 0), 3);
    EXPECT_FALSE(grounded) << "still in the air after 0.6 of 1.0";
    Settle();
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(position.y, shape.skinWidth, 0.02f);
    // A zero displacement must keep the grounded state although nothing pushes the character down.
    Move(glm::vec3(0), 5);
    EXPECT_TRUE(grounded);
    Move(glm::vec3(0.1f, 0, 0), 5);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(position.x, 0.5f, 1e-3f);
}

TEST_F(MotorFixture, StopsAtATallBox) {
    AddBox(glm::vec3(3, 1, 0), glm::vec3(1, 2, 4));
    Settle();
    // Thirty steps of 0.2 add up to 6 m, far past the box, so only a collision can explain the
    // final position.
    Move(glm::vec3(0.2f, -0.01f, 0), 30);
    // The box's face is at x = 2.5; the capsule stops a radius and a skin short of it.
    EXPECT_NEAR(position.x, 2.5f - shape.radius - shape.skinWidth, 0.03f);
    EXPECT_NEAR(position.z, 0.0f, 1e-3f);
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_TRUE(grounded);
}

TEST_F(MotorFixture, SlidesAlongAWallItWalksIntoAtAnAngle) {
    AddBox(glm::vec3(2, 1, 0), glm::vec3(1, 2, 20));
    Settle();
    // 45 degrees into the wall: the part along the wall goes on.
    Move(glm::vec3(0.1f, -0.01f, 0.1f), 40);
    EXPECT_NEAR(position.x, 1.5f - shape.radius - shape.skinWidth, 0.03f);
    // Unhindered, 40 steps of 0.1 would cover 4 m along the wall; sliding must keep more than 3 of
    // them.
    EXPECT_GT(position.z, 3.0f);
}

TEST_F(MotorFixture, ClimbsALedgeBelowTheStepOffsetButNotAboveIt) {
    AddBox(glm::vec3(3, 0.1f, -3), glm::vec3(2, 0.2f, 2));   // 0.2 high: a step
    AddBox(glm::vec3(3, 0.25f, 3), glm::vec3(2, 0.5f, 2));   // 0.5 high: a wall
    position = glm::vec3(0, 0, -3);
    Settle();
    Move(glm::vec3(0.1f, -0.05f, 0), 40);
    EXPECT_GT(position.x, 2.5f);
    EXPECT_NEAR(position.y, 0.2f + shape.skinWidth, 0.03f);
    position = glm::vec3(0, 0, 3);
    // Setting the position directly is a teleport, so the grounded flag from the first walk is
    // cleared and Settle finds the new ground.
    grounded = false;
    Settle();
    Move(glm::vec3(0.1f, -0.05f, 0), 40);
    EXPECT_LT(position.x, 2.0f - shape.radius + 0.01f);
}

TEST_F(MotorFixture, FallsOffAnEdge) {
    AddBox(glm::vec3(0, 1, 0), glm::vec3(2, 2, 2)); // a platform whose top is at y = 2
    position = glm::vec3(0, 2.5f, 0);
    Settle();
    ASSERT_TRUE(grounded);
    ASSERT_NEAR(position.y, 2.0f + shape.skinWidth, 0.03f);
    Move(glm::vec3(0.1f, -0.02f, 0), 25);
    EXPECT_GT(position.x, 1.5f);
    // Off the platform with a small fall per step it has not reached the floor yet.
    Move(glm::vec3(0, -0.05f, 0), 2);
    // The fall so far is at most 25 x 0.02 + 2 x 0.05 = 0.6 from a height of 2, so the floor is
    // still well below.
    EXPECT_FALSE(grounded);
    EXPECT_LT(position.y, 2.0f);
    Move(glm::vec3(0, -0.3f, 0), 20);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(position.y, shape.skinWidth, 0.03f);
}

TEST_F(MotorFixture, SteepSlopeActsAsAWallAndAGentleOneIsWalkedUp) {
    // A positive turn about +Z lifts the +X end, so both slopes rise in the walking direction.
    const glm::quat steep = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));
    const glm::quat gentle = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    AddBox(glm::vec3(4, 0, -4), glm::vec3(4, 0.5f, 3), steep);
    AddBox(glm::vec3(4, 0, 4), glm::vec3(6, 0.5f, 3), gentle);
    position = glm::vec3(0, 0, -4);
    Settle();
    Move(glm::vec3(0.1f, -0.05f, 0), 50);
    EXPECT_LT(position.y, 0.4f) << "did not climb the 60 degree slope";
    position = glm::vec3(0, 0, 4);
    grounded = false;
    Settle();
    Move(glm::vec3(0.1f, -0.05f, 0), 50);
    // The gentle box's top leaves the floor near x = 3.27. Five metres of walking reach about x =
    // 5, which is 1.73 x tan 20° = 0.63 up.
    EXPECT_GT(position.y, 0.5f) << "walked up the 20 degree slope";
    EXPECT_TRUE(grounded);
}

TEST_F(MotorFixture, StartingHalfInsideABoxItCanStillWalkAwayButNotDeeper) {
    // The character settles before the box exists, so the overlap begins only after it stands on
    // the floor.
    Settle();
    AddBox(glm::vec3(0.8f, 1, 0), glm::vec3(1, 2, 2)); // its face at x = 0.3 cuts into the capsule
    const float start = position.x;
    Move(glm::vec3(0.1f, -0.01f, 0), 5);
    EXPECT_LE(position.x, start + 1e-3f);
    Move(glm::vec3(-0.1f, -0.01f, 0), 10);
    // Ten steps of 0.1 make 1 m; losing no more than 0.1 shows that the overlap hardly slows the
    // way out.
    EXPECT_LT(position.x, start - 0.9f);
}

TEST_F(MotorFixture, TriggersAndItsOwnColliderNeverBlock) {
    ColliderDesc desc;
    desc.shape = ShapeDesc::Box(glm::vec3(1, 4, 4));
    desc.pose.position = glm::vec3(2, 1, 0);
    desc.isTrigger = true;
    world.AddCollider(desc);
    Settle();
    Move(glm::vec3(0.2f, -0.01f, 0), 20);
    // The trigger spans x from 1.5 to 2.5, right in the way, and the full 20 x 0.2 = 4 m must
    // still be covered.
    EXPECT_NEAR(position.x, 4.0f, 1e-3f);
}

} // namespace
