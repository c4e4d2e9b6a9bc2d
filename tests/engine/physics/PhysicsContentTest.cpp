/*
 * Loads collider and character controller components from template JSON and compares each authored
 * value with what the live component reports. A second test feeds wrong types and unknown names
 * and expects an error that points at the exact field. Physics types are registered when the
 * fixture is built, which has to happen before a template that uses them is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ContentFolder.h"

using namespace Engine;

namespace {

struct PhysicsContentFixture : ::testing::Test, Tarnvale::Testing::ContentFolder {
    PhysicsContentFixture() { RegisterPhysicsTypes(components); }
    // The result of Find is dereferenced at once, so the path must name an existing child.
    GameObject* Child(GameObject* root, const std::string& path) { return root->GetTransform()->Find(path)->GetGameObject(); }
};

TEST_F(PhysicsContentFixture, TemplatesAuthorEveryCollider) {
    WriteTemplate("Camp", R"({"children": [
        {"name": "Wall", "layer": 5, "components": [{"type": "BoxCollider", "_center": {"x": 1, "y": 2, "z": 3},
            "_size": {"x": 4, "y": 5, "z": 6}}]},
        {"name": "Pickup", "components": [{"type": "SphereCollider", "_isTrigger": true, "_radius": 2.5,
            "_center": {"y": 1}}]},
        {"name": "Post", "components": [{"type": "CapsuleCollider", "_radius": 0.25, "_height": 3, "_direction": 2}]},
        {"name": "Hero", "components": [{"type": "CharacterController", "_shape": {"radius": 0.4, "height": 1.8,
            "center": {"x": 0, "y": 0.9, "z": 0}, "skinWidth": 0.05, "stepOffset": 0.5, "slopeLimit": 50}}]}]})");
    GameObject* root = content.LoadTemplate("Camp");

    auto* box = Child(root, "Wall")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), glm::vec3(1, 2, 3));
    EXPECT_EQ(box->Size(), glm::vec3(4, 5, 6));
    EXPECT_FALSE(box->IsTrigger());
    // The layer is written on the child object, not on the collider, and is read back from the
    // object.
    EXPECT_EQ(box->GetGameObject()->Layer(), 5);

    auto* sphere = Child(root, "Pickup")->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_EQ(sphere->Radius(), 2.5f);
    // Only y is given in the template; the coordinates left out stay at zero.
    EXPECT_EQ(sphere->Center(), glm::vec3(0, 1, 0));

    auto* capsule = Child(root, "Post")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->Radius(), 0.25f);
    EXPECT_EQ(capsule->Height(), 3.0f);
    // The direction is an axis index counted from X = 0, so 2 lays the capsule along Z.
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_EQ(capsule->Center(), glm::vec3(0));

    auto* hero = Child(root, "Hero")->GetComponent<CharacterController>();
    EXPECT_EQ(hero->Radius(), 0.4f);
    EXPECT_EQ(hero->Height(), 1.8f);
    EXPECT_EQ(hero->Center(), glm::vec3(0, 0.9f, 0));
    EXPECT_EQ(hero->SkinWidth(), 0.05f);
    EXPECT_EQ(hero->StepOffset(), 0.5f);
    EXPECT_EQ(hero->SlopeLimit(), 50.0f);
    // No mask is authored, so all 32 bits are set and the controller collides with every layer by
    // default.
    EXPECT_EQ(hero->CollisionMask(), 0xFFFFFFFFu);
}

TEST_F(PhysicsContentFixture, AWrongFieldFailsWithTheFileAndPath) {
    // Types are not converted: 1 is no boolean and 1.5 is no integer. Unknown names are refused as
    // well, which catches fields put in the wrong place: collisionMask is not part of the shape,
    // and _size does not belong to a sphere. Nested paths name the inner field, as in
    // _shape/radius.
    const Tarnvale::Testing::BadComponentsRow rows[] = {
        {"trigger as number", R"({"type": "BoxCollider", "_isTrigger": 1})", "/components/0/_isTrigger",
         "expected true or false"},
        {"size as number", R"({"type": "BoxCollider", "_size": 2})", "/components/0/_size", "expected an object with x, y, z"},
        {"radius as text", R"({"type": "SphereCollider", "_radius": "big"})", "/components/0/_radius", "expected a number"},
        {"direction as float", R"({"type": "CapsuleCollider", "_direction": 1.5})", "/components/0/_direction",
         "expected an integer"},
        {"shape member", R"({"type": "CharacterController", "_shape": {"radius": true}})", "/components/0/_shape/radius",
         "expected a number"},
        {"unknown shape member", R"({"type": "CharacterController", "_shape": {"collisionMask": 3}})",
         "/components/0/_shape/collisionMask", "CharacterShape has no field 'collisionMask'"},
        {"field of another collider", R"({"type": "SphereCollider", "_size": {"x": 1}})", "/components/0/_size",
         "SphereCollider has no field '_size'"},
    };
    Tarnvale::Testing::ExpectBadComponents(*this, rows);
}

} // namespace
