/*
 * Drives collider components through a PhysicsScene and checks what trigger listeners, spatial
 * queries and a character controller observe. The fixture binds the scene in a small resolver
 * before a collider is added, since a collider looks its scene up through that resolver. Most
 * trigger tests place boxes, call Simulate and compare the shared journal, which is emptied at
 * each look, so an expectation covers the events since the previous one. Transform moves reach
 * existing colliders at Simulate or SyncTransforms, while disabling, deactivating or destroying an
 * object reports its exits without another step.
 */
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogCapture.h"

using namespace Engine;

namespace {

// Keeps one shared instance per exact type. Binding a type again replaces its instance, and asking
// for a base class finds nothing unless the instance was bound as that base.
class MapResolver : public IResolver {
public:
    // The key is the T of the call, so binding nullptr needs T spelled out. The entry then stays
    // in the map holding an empty pointer.
    template <typename T>
    void Bind(std::shared_ptr<T> instance) { _bindings[typeid(T)] = instance; }
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        // Tests the pointer and not the map entry, so a type bound to nullptr is refused just like
        // one never bound.
        auto found = TryResolveUntyped(type);
        if (!found)
            throw KeyNotFoundException("nothing bound");
        return found;
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        auto it = _bindings.find(type);
        return it == _bindings.end() ? nullptr : it->second;
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> _bindings;
};

// Each line reads from the listener's side, as in "Volume enter Crate". One overlap gives two
// lines when both objects carry a recorder.
class TriggerRecorder : public Component, public ITriggerListener {
public:
    explicit TriggerRecorder(std::vector<std::string>* journal) : _journal(journal) {}
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }

private:
    void Write(const char* kind, Collider& other) {
        _journal->push_back(GetGameObject()->Name() + " " + kind + " " + other.GetGameObject()->Name());
    }
    // Borrowed, not owned. Recorders in one test share it, so the order of its lines is the order
    // of the callbacks.
    std::vector<std::string>* _journal;
};

using Lines = std::vector<std::string>;

// The manager is handed a pointer to the resolver, so the resolver is declared first and is
// destroyed after it.
struct PhysicsSceneFixture : testing::Test {
    std::shared_ptr<PhysicsScene> physics = std::make_shared<PhysicsScene>();
    MapResolver resolver;
    SceneManager manager;
    Scene* scene = nullptr;
    Lines journal;

    PhysicsSceneFixture() {
        resolver.Bind(physics);
        manager.SetRootResolver(&resolver);
        scene = manager.CreateScene("Level");
    }
    // Size is the full edge length: a box of size 1 at x = 3 spans 2.5 to 3.5. Passing listen =
    // false keeps that object's side out of the journal, leaving one line per event.
    GameObject* MakeBox(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger, bool listen = true) {
        GameObject* object = scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(at);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        if (listen)
            object->AddComponent<TriggerRecorder>(&journal);
        return object;
    }
    Lines Take() { return std::exchange(journal, {}); }
};

TEST_F(PhysicsSceneFixture, ListenersBesideBothCollidersHearTheVolumeMovingThrough) {
    GameObject* volume = MakeBox("Volume", glm::vec3(-5, 0, 0), glm::vec3(1), true);
    MakeBox("Crate", glm::vec3(0), glm::vec3(1), false);
    physics->Simulate();
    EXPECT_EQ(Take(), Lines{});
    // The volume now spans x 0 to 1 and the crate -0.5 to 0.5, so they overlap. Nothing is
    // reported until Simulate carries the new place over.
    volume->GetTransform()->SetPosition(glm::vec3(0.5f, 0, 0));
    physics->Simulate();
    // The order is part of the check: the listener beside the trigger hears first, then the one
    // beside the solid collider.
    EXPECT_EQ(Take(), (Lines{"Volume enter Crate", "Crate enter Volume"}));
    physics->Simulate();
    EXPECT_EQ(Take(), (Lines{"Volume stay Crate", "Crate stay Volume"}));
    volume->GetTransform()->SetPosition(glm::vec3(5, 0, 0));
    physics->Simulate();
    EXPECT_EQ(Take(), (Lines{"Volume exit Crate", "Crate exit Volume"}));
}

class ThrowingListener : public Component, public ITriggerListener {
public:
    void OnTriggerEnter(Collider&) override { throw InvalidOperationException("boom"); }
    void OnTriggerExit(Collider&) override {}
};

TEST_F(PhysicsSceneFixture, ListenerThatThrowsIsLoggedAndTheOthersStillHear) {
    GameObject* volume = MakeBox("Volume", glm::vec3(0), glm::vec3(4), true, false);
    // Added ahead of the recorder on the same object, so the recorder's line shows that an
    // exception from one listener does not cut off the next.
    volume->AddComponent<ThrowingListener>();
    volume->AddComponent<TriggerRecorder>(&journal);
    MakeBox("Crate", glm::vec3(0), glm::vec3(1), false);
    Tarnvale::Testing::LogCapture log;
    physics->Simulate();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trigger callback on 'Volume' threw: boom"));
    EXPECT_EQ(Take(), (Lines{"Volume enter Crate", "Crate enter Volume"}));
}

TEST_F(PhysicsSceneFixture, ObjectDestroyedInsideLeavesWhenItsDestroyRuns) {
    MakeBox("Volume", glm::vec3(0), glm::vec3(4), true);
    GameObject* crate = MakeBox("Crate", glm::vec3(0), glm::vec3(1), false, false);
    physics->Simulate();
    ASSERT_EQ(Take(), Lines{"Volume enter Crate"});
    GameObject::Destroy(crate);
    // The exit must come from the end-of-frame tick that follows Destroy, with no Simulate in
    // between.
    manager.TickEndOfFrame();
    EXPECT_EQ(Take(), Lines{"Volume exit Crate"});
    physics->Simulate();
    EXPECT_EQ(Take(), Lines{});
    // Only the volume's collider is left, so the destroyed crate was taken out of the world and
    // not merely silenced.
    EXPECT_EQ(physics->World().ColliderCount(), 1);
}

TEST_F(PhysicsSceneFixture, ColliderDisabledOrObjectDeactivatedInsideLeavesAtOnce) {
    MakeBox("Volume", glm::vec3(0), glm::vec3(4), true);
    GameObject* crate = MakeBox("Crate", glm::vec3(0), glm::vec3(1), false, false);
    physics->Simulate();
    Take();
    crate->GetComponent<BoxCollider>()->SetEnabled(false);
    // No Simulate runs before this check: the exit is reported from inside SetEnabled(false).
    // SetActive(false) below is held to the same rule.
    EXPECT_EQ(Take(), Lines{"Volume exit Crate"});
    crate->GetComponent<BoxCollider>()->SetEnabled(true);
    physics->Simulate();
    EXPECT_EQ(Take(), Lines{"Volume enter Crate"});
    crate->SetActive(false);
    EXPECT_EQ(Take(), Lines{"Volume exit Crate"});
}

TEST_F(PhysicsSceneFixture, QueriesAnswerWithComponentsAndLayerChangesApplyAtTheStep) {
    GameObject* target = MakeBox("Target", glm::vec3(0, 0, 3), glm::vec3(1), false, false);
    std::array<Collider*, 24> hits{};
    // The box is within reach, but its layer is not the one in the mask, so the query returns 0.
    EXPECT_EQ(physics->OverlapSphere(glm::vec3(0), 5.0f, 1u << 13, hits), 0);
    target->SetLayer(13);
    // Carries the new layer into the physics world, where queries filter by it. The box spans z
    // 2.5 to 3.5, inside the radius of 5, so the layer alone decides the result.
    physics->Simulate();
    ASSERT_EQ(physics->OverlapSphere(glm::vec3(0), 5.0f, 1u << 13, hits), 1);
    EXPECT_EQ(hits[0], target->GetComponent<BoxCollider>());
    std::array<RaycastHit, 4> rays;
    ASSERT_EQ(physics->RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1), 100.0f, AllLayers, rays), 1);
    EXPECT_EQ(rays[0].collider, target->GetComponent<BoxCollider>());
    // The point nearest the origin lies on the near face: 3 - 0.5 = 2.5.
    EXPECT_NEAR(target->GetComponent<BoxCollider>()->ClosestPointOnBounds(glm::vec3(0)).z, 2.5f, 1e-4f);
}

TEST_F(PhysicsSceneFixture, FixedStepOfTheLoopRunsTheTriggers) {
    PlayerLoop loop;
    physics->Attach(loop);
    MakeBox("Volume", glm::vec3(0), glm::vec3(4), true);
    MakeBox("Crate", glm::vec3(0), glm::vec3(1), false, false);
    loop.Step(0.01f);
    EXPECT_EQ(Take(), Lines{});
    // A step of 0.01 is too short for a fixed step, while the total of 0.021 is enough for one. A
    // single enter with no stay after it shows that just one ran.
    loop.Step(0.011f);
    EXPECT_EQ(Take(), Lines{"Volume enter Crate"});
    // The loop is local and dies before the fixture's scene, so the scene lets go of it first.
    physics->Detach();
}

TEST_F(PhysicsSceneFixture, CharacterControllerWalksStopsAndCanBeTeleported) {
    // The floor's top is at y = -0.5 + 0.5 = 0 and the wall's near face at x = 3 - 0.5 = 2.5.
    MakeBox("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false, false);
    MakeBox("Wall", glm::vec3(3, 1, 0), glm::vec3(1, 2, 10), false, false);
    GameObject* player = scene->CreateGameObject("Player");
    player->GetTransform()->SetPosition(glm::vec3(0, 0.5f, 0));
    auto* controller = player->AddComponent<CharacterController>();
    for (int i = 0; i < 10; ++i)
        controller->Move(glm::vec3(0, -0.2f, 0));
    EXPECT_TRUE(controller->IsGrounded());
    // Asks for 30 * 0.2 = 6 units, well past the wall, with a slight downward push in each move to
    // hold the player to the floor.
    for (int i = 0; i < 30; ++i)
        controller->Move(glm::vec3(0.2f, -0.01f, 0));
    // The centre stops short of the wall's face by the radius plus the skin width.
    EXPECT_NEAR(player->GetTransform()->Position().x, 2.5f - controller->Radius() - controller->SkinWidth(), 0.03f);
    // The teleport is done while disabled, and enabling takes up the new place. The move asked for
    // in between returns CollisionNone and must leave no trace: had it counted, x would end near
    // -4 instead of -5.
    controller->SetEnabled(false);
    player->GetTransform()->SetPosition(glm::vec3(-5, 0.1f, 0));
    EXPECT_EQ(controller->Move(glm::vec3(1, 0, 0)), CollisionNone);
    controller->SetEnabled(true);
    controller->Move(glm::vec3(0, -0.2f, 0));
    EXPECT_NEAR(player->GetTransform()->Position().x, -5.0f, 1e-4f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(PhysicsSceneFixture, SphereAndCapsuleCollidersFollowTheObjectsScaleAndShapeChanges) {
    GameObject* ball = scene->CreateGameObject("Ball");
    ball->GetTransform()->SetLocalScale(glm::vec3(1, 2, 1));
    auto* sphere = ball->AddComponent<SphereCollider>();
    // A sphere cannot stretch along one axis, so the largest scale applies to all of them: a
    // radius of 0.5 times 2 gives 1.0 even along x. With radius 2 it becomes 4.0 along z.
    EXPECT_NEAR(sphere->GetBounds().extents.x, 1.0f, 1e-4f);
    sphere->SetRadius(2.0f);
    EXPECT_NEAR(sphere->GetBounds().extents.z, 4.0f, 1e-4f);
    GameObject* log = scene->CreateGameObject("Log");
    auto* capsule = log->AddComponent<CapsuleCollider>();
    // Direction 2 lays the long axis along z. The height counts the whole capsule, caps included,
    // so 6 gives a half extent of 3, and x keeps just the radius.
    capsule->SetDirection(2);
    capsule->SetHeight(6.0f);
    EXPECT_NEAR(capsule->GetBounds().extents.z, 3.0f, 1e-4f);
    EXPECT_NEAR(capsule->GetBounds().extents.x, 0.5f, 1e-4f);
    log->GetTransform()->SetPosition(glm::vec3(10, 0, 0));
    // Brings the bounds up to date without running a trigger step.
    physics->SyncTransforms();
    EXPECT_NEAR(capsule->GetBounds().center.x, 10.0f, 1e-4f);
}

TEST_F(PhysicsSceneFixture, StillCollidersKeepTheirPlaceAndEveryWayOfMovingOneSyncsIt) {
    GameObject* wood = scene->CreateGameObject("Wood");
    GameObject* grove = scene->CreateGameObject("Grove");
    grove->GetTransform()->SetPosition(glm::vec3(0, 0, 20));
    std::vector<GameObject*> trees;
    for (int i = 0; i < 4; ++i) {
        GameObject* tree = MakeBox("Tree" + std::to_string(i), glm::vec3(float(i) * 3, 0, 0), glm::vec3(1), false, false);
        // Passing true keeps the world position. The parent is still at the origin and unturned,
        // so local and world positions are equal here.
        tree->GetTransform()->SetParent(wood->GetTransform(), true);
        trees.push_back(tree);
    }
    auto centre = [](GameObject* o) { return o->GetComponent<BoxCollider>()->GetBounds().center; };
    auto expectAt = [&](GameObject* o, glm::vec3 at, const char* step) {
        EXPECT_NEAR(glm::length(centre(o) - at), 0.0f, 1e-4f) << o->Name() << " after " << step;
    };
    physics->Simulate();
    // The second step has no changes to carry over and must leave the trees where they stand.
    physics->Simulate();
    for (int i = 0; i < 4; ++i)
        expectAt(trees[size_t(i)], glm::vec3(float(i) * 3, 0, 0), "standing");

    trees[0]->GetTransform()->SetLocalPosition(glm::vec3(0, 0, 5));
    // A quarter turn about y takes local z to world x and local x to world -z: tree 0 at (0, 0, 5)
    // lands at (5, 0, 0), and tree 1 at (3, 0, 0) lands at (0, 0, -3).
    wood->GetTransform()->SetLocalEulerAngles(glm::vec3(0, 90, 0));
    // Passing false keeps the local position (6, 0, 0), so under the grove at z = 20 the tree
    // jumps to (6, 0, 20).
    trees[2]->GetTransform()->SetParent(grove->GetTransform(), false);
    trees[3]->GetTransform()->SetLocalScale(glm::vec3(1, 3, 1));
    physics->Simulate();
    expectAt(trees[0], glm::vec3(5, 0, 0), "its own move and its parent's turn");
    expectAt(trees[1], glm::vec3(0, 0, -3), "its parent's turn");
    expectAt(trees[2], glm::vec3(6, 0, 20), "a re-parenting keeping its local place");
    // Scale 3 on a height of 1 gives a half extent of 1.5, and the parent's turn about y leaves it
    // unchanged.
    EXPECT_NEAR(trees[3]->GetComponent<BoxCollider>()->GetBounds().extents.y, 1.5f, 1e-4f);

    // Moved while out of the world, it comes back where it is now.
    trees[1]->GetComponent<BoxCollider>()->SetEnabled(false);
    trees[1]->GetTransform()->SetPosition(glm::vec3(-8, 0, 0));
    physics->Simulate();
    trees[1]->GetComponent<BoxCollider>()->SetEnabled(true);
    // Nothing syncs between enabling and this check, so enabling itself must read the current
    // transform.
    expectAt(trees[1], glm::vec3(-8, 0, 0), "coming back");
    grove->GetTransform()->SetPosition(glm::vec3(0, 0, 30));
    physics->SyncTransforms();
    expectAt(trees[2], glm::vec3(6, 0, 30), "its new parent's move");
    expectAt(trees[1], glm::vec3(-8, 0, 0), "another one's move");
    std::array<Collider*, 8> hits{};
    // Checks the query side as well as the bounds: the overlap must find the tree at its new
    // place, and nothing else.
    ASSERT_EQ(physics->OverlapSphere(glm::vec3(6, 0, 30), 0.5f, AllLayers, hits), 1);
    EXPECT_EQ(hits[0], trees[2]->GetComponent<BoxCollider>());
}

TEST(PhysicsLayersNames, WallsAndAttackAreFoundByName) {
    PhysicsLayers::RegisterNames();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Walls"), PhysicsLayers::Walls);
    EXPECT_EQ(Layers::GetMask({"Walls"}), PhysicsLayers::Mask(PhysicsLayers::Walls));
    // This is the layer's index, not its mask; a query needs the bit 1u << 13.
    EXPECT_EQ(Layers::NameToLayer("Attack"), 13);
}

// The manager gets no resolver here. Adding the collider still returns a component: the failure is
// logged with the object's name, and the collider is left with an invalid id.
TEST(PhysicsSceneMissing, ColliderWithoutAPhysicsSceneIsRefused) {
    SceneManager manager;
    Scene* scene = manager.CreateScene("Level");
    GameObject* object = scene->CreateGameObject("Crate");
    Tarnvale::Testing::LogCapture log;
    auto* box = object->AddComponent<BoxCollider>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No PhysicsScene is bound for the collider on 'Crate'."));
    EXPECT_FALSE(box->Id().IsValid());
}

} // namespace

namespace {

TEST(PhysicsSceneLifetime, CollidersFreedAfterTheSceneForgetItEnabledOrNot) {
    // As a run ends: the physics goes with the run-wide scope while pooled (inactive) and live
    // colliders of the levels are still there.
    auto physics = std::make_shared<PhysicsScene>();
    MapResolver resolver;
    resolver.Bind(physics);
    SceneManager manager;
    manager.SetRootResolver(&resolver);
    Scene* scene = manager.CreateScene("Level");
    GameObject* pooled = scene->CreateGameObject("Pooled");
    auto* pooledBox = pooled->AddComponent<BoxCollider>();
    pooled->SetActive(false);
    GameObject* live = scene->CreateGameObject("Live");
    auto* liveBox = live->AddComponent<BoxCollider>();
    // The resolver shares ownership, so its reference has to go first; otherwise the reset below
    // would not destroy the scene.
    resolver.Bind<PhysicsScene>(nullptr);
    physics.reset();
    // Both colliders must have dropped their pointer when the scene died, the inactive one
    // included.
    EXPECT_EQ(pooledBox->GetPhysicsScene(), nullptr);
    EXPECT_EQ(liveBox->GetPhysicsScene(), nullptr);
    GameObject::Destroy(pooled);
    GameObject::Destroy(live);
    // Frees the colliders with their scene already gone. No expectation follows, because getting
    // through this call is the check.
    manager.TickEndOfFrame();
}

} // namespace
