/*
 * Works out where a capsule ends up after one move in three stages: a grounded character is lifted
 * by the step offset, slid along with any upward motion, then lowered by the lift plus any fall.
 * Mover carries the world, the shape and the collected flags through these stages, and each stage
 * starts from the position the last one left. The new position is only returned; the collider's
 * pose is not written here.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// What is left of a move after this many surfaces is dropped, which bounds the sweeps in a tight
// corner.
constexpr int MaxSlideIterations = 4;
constexpr float MinMove = 1.0e-5f;
const glm::vec3 Up(0.0f, 1.0f, 0.0f);

struct Mover {
    PhysicsWorld& world;
    ColliderId self;
    const CharacterShape& shape;
    float minGroundNormalY;
    uint8_t flags = CollisionNone;

    bool Sweep(const glm::vec3& position, const glm::vec3& direction, float distance, SweepHit& hit) {
        return world.SweepCapsule(position + shape.center, shape.radius, shape.height, direction, distance,
                                  shape.collisionMask, self, hit);
    }

    void Classify(const glm::vec3& normal) {
        // At the default 45 degree limit the threshold is about 0.707: a normal with y 0.8 is
        // ground, 0.5 is a side and -0.7 is above. Flags add up over the whole move.
        if (normal.y >= minGroundNormalY)
            flags |= CollisionBelow;
        else if (normal.y < -0.5f)
            flags |= CollisionAbove;
        else
            flags |= CollisionSides;
    }

    // Moves straight along `direction` up to `distance`, stopping a skin short of what it meets.
    float Cast(glm::vec3& position, const glm::vec3& direction, float distance, SweepHit& hit, bool& blocked) {
        blocked = Sweep(position, direction, distance + shape.skinWidth, hit);
        // With a skin of 0.08 a hit at 0.5 allows 0.42 of travel; a hit at 0.05 allows none, as
        // the clamp keeps the capsule from backing off.
        const float travel = blocked ? std::clamp(hit.distance - shape.skinWidth, 0.0f, distance) : distance;
        position += direction * travel;
        return travel;
    }

    // Collide-and-slide: the rest of a blocked move goes on along the surface met.
    void Slide(glm::vec3& position, glm::vec3 move, bool steepAsWall) {
        glm::vec3 previousNormal(0.0f);
        bool hasPrevious = false;
        for (int i = 0; i < MaxSlideIterations; ++i) {
            const float distance = glm::length(move);
            if (distance < MinMove)
                return;
            const glm::vec3 direction = move / distance;
            SweepHit hit;
            bool blocked = false;
            const float travel = Cast(position, direction, distance, hit, blocked);
            if (!blocked)
                return;
            Classify(hit.normal);
            glm::vec3 normal = hit.normal;
            if (steepAsWall && normal.y < minGroundNormalY && normal.y > -0.5f) {
                // A wall or a too steep slope: push sideways only, never up it.
                normal.y = 0.0f;
                const float length = glm::length(normal);
                normal = length > 1.0e-4f ? normal / length : -direction;
            }
            move = direction * (distance - travel);
            move -= normal * glm::dot(move, normal);
            if (hasPrevious && glm::dot(move, previousNormal) < 0.0f) {
                // In a crease between two surfaces only the line they share is free.
                glm::vec3 crease = glm::cross(previousNormal, normal);
                // Nearly parallel normals share no usable line; the zero move then ends the loop
                // at the MinMove test.
                const float length = glm::length(crease);
                move = length > 1.0e-4f ? crease / length * glm::dot(move, crease / length) : glm::vec3(0.0f);
            }
            previousNormal = normal;
            hasPrevious = true;
        }
    }
};

} // namespace

CharacterMove CharacterMotor::Move(PhysicsWorld& world, ColliderId self, const CharacterShape& shape,
                                   const glm::vec3& position, const glm::vec3& displacement, bool wasGrounded) {
    Mover mover{world, self, shape, std::cos(glm::radians(std::clamp(shape.slopeLimit, 0.0f, 90.0f)))};
    glm::vec3 current = position;
    const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
    const float vertical = displacement.y;

    float raised = 0.0f;
    // A low ceiling can cut the lift short, so the height really gained is kept and the drop below
    // gives back just that much.
    if (wasGrounded && glm::length(horizontal) > MinMove && shape.stepOffset > 0.0f) {
        SweepHit hit;
        bool blocked = false;
        raised = mover.Cast(current, Up, shape.stepOffset, hit, blocked);
    }

    mover.Slide(current, horizontal + Up * std::max(vertical, 0.0f), true);

    const float drop = raised + std::max(-vertical, 0.0f);
    // A grounded character probes a little below itself so standing still keeps it grounded.
    const float probe = (wasGrounded || vertical < 0.0f) ? shape.skinWidth : 0.0f;
    if (drop + probe > 0.0f) {
        SweepHit hit;
        const bool blocked = mover.Sweep(current, -Up, drop + probe + shape.skinWidth, hit);
        if (!blocked) {
            current -= Up * drop;
        } else if (hit.normal.y >= mover.minGroundNormalY) {
            // With the default sizes, a capsule resting 0.08 above the floor and lifted 0.3 meets
            // a 0.2 ledge at 0.18; it goes down 0.1 and so ends 0.2 higher, again a skin above the
            // surface.
            current -= Up * std::max(0.0f, hit.distance - shape.skinWidth);
            mover.flags |= CollisionBelow;
        } else {
            // Too steep to stand on: slide the rest of the fall down its surface.
            const float travel = std::clamp(hit.distance - shape.skinWidth, 0.0f, drop);
            current -= Up * travel;
            mover.Classify(hit.normal);
            // The earlier slide may have touched ground; that must not count once the drop ends on
            // a steep slope. The slide below can set the flag again if it lands.
            mover.flags &= uint8_t(~CollisionBelow);
            glm::vec3 rest = -Up * (drop - travel);
            rest -= hit.normal * glm::dot(rest, hit.normal);
            // False keeps the slope's true normal: flattened to a wall, it would not turn the fall
            // along the surface.
            mover.Slide(current, rest, false);
        }
    }
    return CharacterMove{current, mover.flags};
}

} // namespace Engine
