/*
 * Runs the sphere, radial, line and ray queries and the compound bounds lookup against a physics
 * scene built by hand for each test. HitFixture passes one PhysicsScene to its SceneManager
 * through a small resolver and to the providers directly, so colliders made in the scene and the
 * queries share one world. A test places its objects, calls Sync to bring their poses into the
 * physics scene, and then queries. Hits are mostly compared as object names, which keeps order and
 * repeats visible, or as a count where only the number matters.
 */
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/hits/CompoundBounds.h"
#include "game/interaction/hits/LineCastProvider.h"
#include "game/interaction/hits/RadialCastProvider.h"
#include "game/interaction/hits/RaycastProvider.h"
#include "game/interaction/hits/SphereCastProvider.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

constexpr int kAttack = Engine::PhysicsLayers::Attack;

/// What the queries look for (an attack target in the game).
class Target : public Engine::Component {};

// Binds one type only: a request for PhysicsScene yields the shared scene, and any other type
// yields null from the Try form or an exception from the strict form.
class PhysicsOnly : public Engine::IResolver {
public:
    explicit PhysicsOnly(std::shared_ptr<Engine::PhysicsScene> physics) : _physics(std::move(physics)) {}
    std::shared_ptr<void> ResolveUntyped(std::type_index type) override {
        // The strict form goes through the Try form, so both agree on what is bound.
        auto found = TryResolveUntyped(type);
        if (!found)
            throw Engine::KeyNotFoundException("nothing bound");
        return found;
    }
    std::shared_ptr<void> TryResolveUntyped(std::type_index type) override {
        return type == typeid(Engine::PhysicsScene) ? _physics : nullptr;
    }

private:
    std::shared_ptr<Engine::PhysicsScene> _physics;
};

/// A physics test scene of its own: targets are small spheres on the attack layer.
struct HitFixture : testing::Test {
    // The member order matters: the resolver copies this pointer, and the manager, declared later,
    // is destroyed before the resolver whose address it was given.
    std::shared_ptr<Engine::PhysicsScene> physics = std::make_shared<Engine::PhysicsScene>();
    PhysicsOnly resolver{physics};
    Engine::SceneManager manager;
    Engine::Scene* scene = nullptr;

    HitFixture() {
        // The resolver is set before CreateScene so that the scene is made with the physics scene
        // already reachable.
        manager.SetRootResolver(&resolver);
        scene = manager.CreateScene("Hits");
    }
    // The defaults give a hittable target; another layer, or withTarget = false, makes an object
    // that overlaps a query but must be left out of its result.
    Engine::GameObject* MakeTarget(const std::string& name, glm::vec3 at, int layer = kAttack, bool withTarget = true) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::SphereCollider>()->SetRadius(0.25f);
        if (withTarget)
            object->AddComponent<Target>();
        return object;
    }
    Engine::GameObject* MakeWall(const std::string& name, glm::vec3 at, glm::vec3 size, int layer) {
        Engine::GameObject* object = scene->CreateGameObject(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return object;
    }
    void Sync() { physics->SyncTransforms(); }
    template <typename Hits>
    static std::vector<std::string> NamesOf(const Hits& hits) {
        std::vector<std::string> names;
        for (Target* target : hits)
            names.push_back(target->GetGameObject()->Name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(HitFixture, ASphereFindsTargetsOnItsLayerOnly) {
    MakeTarget("Near", {1, 0, 0});
    MakeTarget("Far", {9, 0, 0});
    MakeTarget("OtherLayer", {0, 0, 1}, Engine::PhysicsLayers::Walls);
    MakeTarget("NoComponent", {0, 0, -1}, kAttack, false);
    // Here the Target sits on the parent and the collider on the child. The child is on the right
    // layer and inside the sphere, so its absence from the result shows that the component is
    // looked for on the collider's own object, not on its parents.
    Engine::GameObject* parent = scene->CreateGameObject("ChildCollider");
    parent->AddComponent<Target>();
    Engine::GameObject* child = parent->CreateChild("Collider");
    child->SetLayer(kAttack);
    child->AddComponent<Engine::SphereCollider>();
    Sync();
    SphereCastProvider sphere(*physics);
    EXPECT_EQ(NamesOf(sphere.CalcHits<Target>({0, 0, 0}, 3, kAttack, false)), Names{"Near"});
}

TEST_F(HitFixture, ASphereExaminesOnlyTheFirstTwentyFourColliders) {
    // The spheres stand at x = 0 to 2.9, all well inside the radius of 10, so the count of 24
    // comes from the limit and not from the reach.
    for (int i = 0; i < 30; ++i)
        MakeTarget("T" + std::to_string(i), {0.1f * float(i), 0, 0});
    Sync();
    SphereCastProvider sphere(*physics);
    EXPECT_EQ(sphere.CalcHits<Target>({0, 0, 0}, 10, kAttack, false).size(), 24u);
}

TEST_F(HitFixture, ATargetWithTwoCollidersInRangeIsListedTwice) {
    Engine::GameObject* twice = MakeTarget("Twice", {1, 0, 0});
    // The box joins the sphere collider that MakeTarget added. Hits are per collider, so a caller
    // that must act once per target has to drop the repeats itself.
    twice->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
    Sync();
    SphereCastProvider sphere(*physics);
    EXPECT_EQ(NamesOf(sphere.CalcHits<Target>({0, 0, 0}, 3, kAttack, false)), (Names{"Twice", "Twice"}));
}

TEST_F(HitFixture, SortedResultsComeNearestFirstTheSameWayEachTime) {
    MakeTarget("C", {4, 0, 0});
    MakeTarget("A", {1, 0, 0});
    MakeTarget("B", {0, 0, -2});
    // B and B2 are both 2 away. Their mutual order is left open, so only the ends are named, and
    // the second query is compared with the first to show that ties fall the same way again.
    MakeTarget("B2", {0, 0, 2});
    Sync();
    SphereCastProvider sphere(*physics);
    const Names first = NamesOf(sphere.CalcHits<Target>({0, 0, 0}, 5, kAttack, true));
    EXPECT_EQ(first.front(), "A");
    EXPECT_EQ(first.back(), "C");
    EXPECT_EQ(NamesOf(sphere.CalcHits<Target>({0, 0, 0}, 5, kAttack, true)), first);
}

TEST_F(HitFixture, ASecondQueryChangesWhatTheFirstResultYields) {
    MakeTarget("West", {-2, 0, 0});
    MakeTarget("East", {2, 0, 0});
    Sync();
    SphereCastProvider sphere(*physics);
    CastHits<Target> first = sphere.CalcHits<Target>({-2, 0, 0}, 1, kAttack, false);
    // CastHits reads the provider's shared storage, while ToVector copies the pointers out; only
    // the copy outlives the next query.
    const std::vector<Target*> kept = first.ToVector();
    // The returned value is dropped on purpose: the call matters because it replaces the hits that
    // first still reads.
    sphere.CalcHits<Target>({2, 0, 0}, 1, kAttack, false);
    EXPECT_EQ(NamesOf(first), Names{"East"});
    EXPECT_EQ(NamesOf(kept), Names{"West"});
}

struct RadialCase {
    std::string name;
    float offAxisDegrees;
    bool kept;
};

class RadialSector : public HitFixture, public testing::WithParamInterface<RadialCase> {};

TEST_P(RadialSector, KeepsWhatLiesWithinHalfTheAngle) {
    const float radians = glm::radians(GetParam().offAxisDegrees);
    // Puts the target 4 units out, turned from +z by the given angle: 45 degrees gives about
    // (2.83, 0, 2.83). The query reaches 5, so only the angle decides.
    MakeTarget("Target", glm::vec3(std::sin(radians), 0, std::cos(radians)) * 4.0f);
    Sync();
    RadialCastProvider radial(*physics);
    // The 90 is the full sector, 45 degrees to each side of the direction, and the edge itself
    // counts as inside.
    EXPECT_EQ(radial.CalcHits<Target>({0, 0, 0}, {0, 0, 1}, 5, 90, kAttack, false).size(), GetParam().kept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(RadialCastProvider, RadialSector,
                         testing::Values(RadialCase{"forty_degrees_kept", 40, true}, RadialCase{"forty_five_degrees_kept", 45, true},
                                         RadialCase{"fifty_degrees_dropped", 50, false},
                                         RadialCase{"behind_dropped", 180, false}),
                         [](const testing::TestParamInfo<RadialCase>& info) { return info.param.name; });

TEST_F(HitFixture, ARadialQueryWithNoDirectionKeepsTheWholeSphere) {
    MakeTarget("Ahead", {0, 0, 2});
    MakeTarget("Behind", {0, 0, -2});
    MakeTarget("AtOrigin", {0, 0, 0});
    Sync();
    RadialCastProvider radial(*physics);
    // An angle of 10 would allow 5 degrees to each side, yet with a zero direction the target
    // behind is kept too.
    EXPECT_EQ(radial.CalcHits<Target>({0, 0, 0}, {0, 0, 0}, 5, 10, kAttack, false).size(), 3u);
    // A target standing at the origin has no direction of its own: it stays whatever the sector.
    EXPECT_EQ(NamesOf(radial.CalcHits<Target>({0, 0, 0}, {1, 0, 0}, 5, 10, kAttack, false)), Names{"AtOrigin"});
}

TEST_F(HitFixture, ALineBoxTurnsByYawOnlyWhileItsCentreFollowsTheFullRotation) {
    Engine::GameObject* shooter = scene->CreateGameObject("Shooter");
    shooter->GetTransform()->SetPosition({0, 1, 0});
    shooter->GetTransform()->SetRotation(Engine::Rotation::Euler(30, 90, 0));
    glm::vec3 center;
    glm::quat rotation;
    // Place returns its result through the last two arguments. Yaw 90 turns forward to +x and
    // pitch 30 tips it down, so 4 units from (0, 1, 0) lead to about (3.46, -1, 0).
    LineCastProvider::Place(*shooter->GetTransform(), 4, center, rotation);
    const glm::vec3 euler = Engine::Rotation::ToEuler(rotation);
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-3f);
    EXPECT_NEAR(center.x, 4 * std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(center.y, 1 - 4 * std::sin(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(center.z, 0.0f, 1e-3f);

    // The box is 10 high around its lowered centre, 2 x width across and 2 x radius along the yaw.
    MakeTarget("Along", {6.5f, 0, 0});
    // The box runs 4 each way from x = 3.46 and so ends at about 7.46. Along reaches only 6.75,
    // Beyond starts at 8.25, and Aside starts at z = 1.75, outside the half width of 1.
    MakeTarget("Aside", {3, 0, 2});
    MakeTarget("Beyond", {8.5f, 0, 0});
    Sync();
    LineCastProvider line(*physics);
    EXPECT_EQ(NamesOf(line.CalcHits<Target>(*shooter->GetTransform(), 4, 1, kAttack, false)), Names{"Along"});
}

TEST_F(HitFixture, RayHitsComeSortedByDistanceInTheProvidersOwnList) {
    MakeWall("Far", {0, 0, 9}, glm::vec3(2), Engine::PhysicsLayers::Walls);
    MakeWall("Near", {0, 0, 3}, glm::vec3(2), Engine::PhysicsLayers::Walls);
    MakeWall("Middle", {0, 0, 6}, glm::vec3(2), Engine::PhysicsLayers::Walls);
    // Stands in the ray's path between Near and Middle, so a query that ignored the mask would
    // return four hits.
    MakeWall("NotAWall", {0, 0, 4.5f}, glm::vec3(1), kAttack);
    Sync();
    // The ray provider takes a layer mask, unlike the other providers, which take the layer
    // number.
    RaycastProvider ray(*physics, 100, Engine::PhysicsLayers::Mask(Engine::PhysicsLayers::Walls));
    const std::vector<Engine::RaycastHit>& hits = ray.CalcHits({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->GetGameObject()->Name(), "Near");
    EXPECT_EQ(hits[1].collider->GetGameObject()->Name(), "Middle");
    EXPECT_EQ(hits[2].collider->GetGameObject()->Name(), "Far");
    // Distance is measured to the surface: the wall is 2 deep around z = 3, so its front face is
    // at z = 2.
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-3f);

    const std::vector<Engine::RaycastHit>& none = ray.CalcHits(Engine::Ray{{0, 0, 0}, {0, 0, -1}});
    // Both overloads return the same list, so the second call has also emptied what hits refers
    // to. Copy the list to keep earlier results.
    EXPECT_EQ(&none, &hits);
    EXPECT_TRUE(none.empty());
}

/// Two ground boxes: one at height 0 from x = -5 to 5, one raised to height 3 from x = 10 to 14.
struct BoundsFixture : HitFixture {
    CompoundBounds* bounds = nullptr;
    BoundsFixture() {
        Engine::GameObject* root = scene->CreateGameObject("MinimapBounds");
        // The bounds component has no collider on its own object; it works with those of the
        // children.
        bounds = root->AddComponent<CompoundBounds>();
        Engine::GameObject* low = root->CreateChild("Low");
        low->AddComponent<Engine::BoxCollider>()->SetSize({10, 1, 10});
        Engine::GameObject* high = root->CreateChild("High");
        high->GetTransform()->SetPosition({12, 3, 0});
        high->AddComponent<Engine::BoxCollider>()->SetSize({4, 1, 10});
        Sync();
    }
};

TEST_F(BoundsFixture, APointIsInsideWhenAColliderHoldsItAtItsOwnHeight) {
    EXPECT_TRUE(bounds->CheckBounds(0, 0));
    // The arguments are x and z. The raised box holds (13, 4) although no height is passed, while
    // x = 7 lies in the gap and z = 6 is past the edge at 5.
    EXPECT_TRUE(bounds->CheckBounds(13, 4));
    EXPECT_FALSE(bounds->CheckBounds(7, 0));
    EXPECT_FALSE(bounds->CheckBounds(0, 6));
}

TEST_F(BoundsFixture, TheClosestPointIsThePointItselfInsideAndTheNearestEdgeOutside) {
    EXPECT_EQ(bounds->ClosestPointOnBounds(1, 2), glm::vec2(1, 2));
    EXPECT_EQ(bounds->ClosestPointOnBounds(-7, 8), glm::vec2(-5, 5));
    // The raised box's edge at x = 10 is 1 away and the low box's edge at x = 5 is 4 away.
    EXPECT_EQ(bounds->ClosestPointOnBounds(9, 0), glm::vec2(10, 0));
    // The best so far is measured from the later collider's height: the low corner (5, 5) is 3.6
    // away at its own height, but 4.7 from the raised query point, which the high corner beats.
    EXPECT_EQ(bounds->ClosestPointOnBounds(7, 8), glm::vec2(10, 5));
}

TEST_F(HitFixture, BoundsWithoutCollidersAnswerTheLargestFloat) {
    auto* bounds = scene->CreateGameObject("Empty")->AddComponent<CompoundBounds>();
    const float m = std::numeric_limits<float>::max();
    // With nothing to measure against, the answer is neither the query point nor zero, so a caller
    // must expect this value.
    EXPECT_EQ(bounds->ClosestPointOnBounds(1, 1), glm::vec2(m, m));
    EXPECT_EQ(m, 3.4028235e38f);
    EXPECT_FALSE(bounds->CheckBounds(1, 1));
}

} // namespace
} // namespace Tarnvale::Gameplay::Interaction
