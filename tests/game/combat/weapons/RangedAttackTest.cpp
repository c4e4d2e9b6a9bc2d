/*
 * Drives two ranged attacks frame by frame: a gun that strikes the nearest visible targets, and a
 * throw that marks a landing area under the player and harms him only if he is still inside at the
 * impact. The fixture gives the shooter a target and view of its own, then MakeGun or MakeThrow
 * arms it. Two steps start an attack; EmitHit and EmitHitEnd stand for animation events, for a
 * throw the release and the impact, and a step follows before results are read. Tests that loop
 * over cases clear away the objects of one before building the next.
 */
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/world/IPlayerWorldObject.h"
#include "tests/game/combat/HealthPopupStage.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// A carrier whose own hit-reaction view is given.
class ViewedAgent : public FakeWeaponAgent {
public:
    using FakeWeaponAgent::FakeWeaponAgent;
    WeaponAttackTargetView* GetWeaponAttackTargetView() const override { return view; }
    WeaponAttackTargetView* view = nullptr;
};

/// The player's world object as the thrown attack tells it from the rest.
class PlayerObject : public World::WorldObjectFlow, public World::IPlayerFlow {};

/// The carrier at the origin facing +Z with the Axe's data made a gun (radius 7) or a throw
/// (noticed within 2.5 in 120°, landing area of radius 2).
class RangedAttackTest : public WeaponsFixture {
protected:
    RangedAttackTest() {
        stage = std::make_unique<HealthPopupStage>(*root, *container);
        auto viewed = std::make_unique<ViewedAgent>(root->CreateChild("Shooter"));
        // The shooter's own target, without states: the view only reacts and shows the bar.
        shooter = MakeTarget("Shooter", 100, 0, "[]", 0);
        ownView = shooter.view;
        // Has to come before the move below, which leaves viewed null.
        viewed->view = ownView;
        agent = std::move(viewed);
    }

    // The radius goes into the record before the gun is built from it, while the target count is
    // set on the finished gun, before the caller steps the first frame.
    RangeWeaponAttack* MakeGun(int maxTargets) {
        configs->records["Axe"]["Upgrade"]["Levels"][0]["AttackRadius"] = 7;
        auto* gun = MakeMeleeAxe<RangeWeaponAttack>();
        gun->SetMaxTargetsCount(maxTargets);
        return gun;
    }

    // Takes the axe out of the world, adds the throwing attack with its type, area and projectile,
    // and puts it back, so that it is registered with its components complete. The agent is set
    // before Run because the attack plays its animation through it. The projectile is a child of
    // the axe, but the area is a child of root and outlives it.
    RangeThrowingWeaponAttack* MakeThrow() {
        auto axe = MakeAxe();
        world->RemoveObject(*axe.flow);
        auto* object = axe.flow->GetGameObject();
        auto* attack = object->AddComponent<RangeThrowingWeaponAttack>();
        auto* type = object->CreateChild("Type")->AddComponent<World::WorldObjectIdProvider>();
        type->SetId(blade);
        attack->SetWeaponTypeId(type);
        area = root->CreateChild("LandingArea")->AddComponent<Areas::RadialAreaView>();
        attack->SetAttackAreaView(area);
        projectile = object->CreateChild("Spit");
        attack->SetThrowingObject(projectile->GetTransform());
        world->AddObject(*axe.flow);
        axe.flow->SetAgent(agent.get());
        Run(*axe.flow);
        weapon = axe;
        return attack;
    }

    /// A player target at `at` that takes the Blade, with 100 health.
    Target MakePlayer(glm::vec3 at) {
        configs->records["Player"] = nlohmann::json::parse(R"({"Health": 100, "WeaponLevel": 0, "Rewards": []})");
        Target made;
        // PlayerObject carries IPlayerFlow, the mark by which a throw knows its victim; a plain
        // target from MakeTarget would not do here.
        made.flow = MakeFlow<PlayerObject>("Player", "Player");
        auto* object = made.flow->GetGameObject();
        object->GetTransform()->SetPosition(at);
        object->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        made.health = object->AddComponent<Health>();
        made.health->SetConfigIdProvider(ConfigOf(*made.flow));
        auto* types = object->AddComponent<World::WorldObjectIdListProvider>();
        types->Objects().push_back(blade);
        made.view = object->CreateChild("View")->AddComponent<WeaponAttackTargetView>();
        made.view->SetConfigIdProvider(ConfigOf(*made.flow));
        made.view->SetHealth(made.health);
        for (int i = 0; i < 3; ++i)
            made.view->States().push_back(made.view->GetGameObject()->CreateChild("State" + std::to_string(i)));
        made.target = object->AddComponent<WeaponAttackTarget>();
        made.target->SetConfigIdProvider(ConfigOf(*made.flow));
        made.target->SetWeaponTypeIds(types);
        made.target->SetView(made.view);
        made.target->SetHealth(made.health);
        world->AddObject(*made.flow);
        Run(*made.flow);
        // Brings the physics scene up to date with the position set above, so that queries find
        // the player's collider there.
        physics->SyncTransforms();
        return made;
    }

    /// Takes the objects of one case out of the level.
    void Drop(std::initializer_list<World::WorldObjectFlow*> flows) {
        // Destroyed objects stay in the physics scene until a scene loop frame: move them out.
        for (auto* flow : flows) {
            world->RemoveObject(*flow);
            flow->GetTransform()->SetPosition({0, -500, 0});
        }
        // A second pass, so that the flows are all out of the world before the first object is
        // destroyed.
        for (auto* flow : flows)
            Engine::GameObject::Destroy(flow->GetGameObject());
        loop.Step(1);
        physics->SyncTransforms();
    }
    float HealthOf(const Target& target) const { return target.health->HealthProp().Value(); }
    bool AreaShown() const { return area->GetGameObject()->ActiveSelf(); }
    bool ProjectileShown() const { return projectile->ActiveSelf(); }

    // Built on the fixture's root and container; as a member of the derived class it is destroyed
    // before them.
    std::unique_ptr<HealthPopupStage> stage;
    Target shooter;
    WeaponAttackTargetView* ownView = nullptr;
    Areas::RadialAreaView* area = nullptr;
    Engine::GameObject* projectile = nullptr;
};

// The targets stand about 2, 2.83 and 3.54 away, well within the radius of 7, and the gun takes
// two. In the open these are the near and the middle one. A wall at z 1 hides the near one, which
// then uses up no place in the count, so the far one is hit instead.
TEST_F(RangedAttackTest, TheGunHitsItsCountOfNearestVisibleTargetsAtEachHitEvent) {
    struct Case {
        const char* name;
        bool wallBeforeNearest;
        float near, middle, far;
    };
    // Nearest (0, 0, 2), middle (2, 0, 2), farthest (-2.5, 0, 2.5); each hit takes 10.
    const Case cases[] = {{"open", false, 90, 90, 100}, {"wall before the nearest", true, 100, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drop does not take the wall away, so the case with the wall has to stay last.
        if (c.wallBeforeNearest)
            MakeWall({0, 0, 1}, glm::vec3(0.3f));
        auto near = MakeTargetAt(std::string(c.name) + "Near", {0, 0, 2});
        auto middle = MakeTargetAt(std::string(c.name) + "Middle", {2, 0, 2});
        auto far = MakeTargetAt(std::string(c.name) + "Far", {-2.5f, 0, 2.5f});
        MakeGun(2);
        loop.Step(2);
        agent->EmitHit();
        loop.Step(1);
        EXPECT_FLOAT_EQ(HealthOf(near), c.near);
        EXPECT_FLOAT_EQ(HealthOf(middle), c.middle);
        EXPECT_FLOAT_EQ(HealthOf(far), c.far);
        Drop({near.flow, middle.flow, far.flow, weapon.flow, weapon.upgrade});
    }
}

TEST_F(RangedAttackTest, TheOwnersHealthPopupStaysWhileTheGunRunsAndGoesWithIt) {
    EXPECT_EQ(ownView->HealthPopupScreenPresenter(), nullptr) << "no bar before the gun runs";
    MakeGun(1);
    auto* popup = ownView->HealthPopupScreenPresenter();
    ASSERT_NE(popup, nullptr) << "the gun's run opens the owner's bar";
    // Fetched while the presenter lives, because the screen is looked at again after the presenter
    // is freed.
    Engine::GameObject* screen = popup->Screen()->GetGameObject();
    EXPECT_TRUE(popup->IsRunning());
    EXPECT_TRUE(screen->ActiveInHierarchy());
    EXPECT_TRUE(ownView->IsHealthPopupKept());
    EXPECT_FLOAT_EQ(HealthPopupStage::Fill(*popup), 1.0f);

    // Hurt far past the timed popup's 2 s: a kept bar follows the health and stays.
    shooter.health->ApplyDamage(nullptr, 30);
    // At 0.1 s a frame this is 30 s. The bar must still be the same presenter, now filled to 70 of
    // 100.
    loop.Step(300);
    EXPECT_EQ(ownView->HealthPopupScreenPresenter(), popup);
    EXPECT_TRUE(screen->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(HealthPopupStage::Fill(*popup), 0.7f);

    world->RemoveObject(*weapon.flow);
    // The stopped presenter leaves the popups and is freed: only what outlives it is read.
    EXPECT_FALSE(ownView->IsHealthPopupShown());
    EXPECT_EQ(ownView->HealthPopupScreenPresenter(), nullptr);
    EXPECT_EQ(stage->popups->Count(), 0u);
    EXPECT_FALSE(screen->ActiveInHierarchy()) << "the bar goes with the gun";
}

// The area is centred on the player's place at the start of the throw, z 2, with a radius of 2. If
// he stays, the impact takes 10 and leaves 90; moved to z 5 he is 3 away from the centre and keeps
// 100.
TEST_F(RangedAttackTest, AThrowDamagesThePlayerOnceWhenHeStaysAndNotAtAllWhenHeLeavesTheArea) {
    struct Case {
        const char* name;
        glm::vec3 movedTo;
        float health;
    };
    const Case cases[] = {{"stays", {0, 0, 2}, 90}, {"leaves beyond the radius", {0, 0, 5}, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = MakePlayer({0, 0, 2});
        MakeThrow();
        loop.Step(2);
        ASSERT_EQ(agent->played, 1) << "the throw started";
        EXPECT_TRUE(AreaShown()) << "the landing area is marked under the player";
        EXPECT_NEAR(area->GetTransform()->Position().z, 2.0f, 1e-4f);
        EXPECT_FALSE(ProjectileShown());
        agent->EmitHit();
        loop.Step(1);
        EXPECT_TRUE(ProjectileShown()) << "released";
        player.flow->GetTransform()->SetPosition(c.movedTo);
        // Without this the impact could still find the player's collider at the old place.
        physics->SyncTransforms();
        agent->EmitHitEnd();
        loop.Step(1);
        EXPECT_FLOAT_EQ(HealthOf(player), c.health);
        EXPECT_FALSE(AreaShown());
        EXPECT_FALSE(ProjectileShown());
        agent->EmitHitEnd();
        loop.Step(1);
        EXPECT_FLOAT_EQ(HealthOf(player), c.health) << "one impact per throw";
        // The area is not a child of the axe, so Drop would leave it in the scene for the next
        // case.
        Engine::GameObject::Destroy(area->GetGameObject());
        Drop({player.flow, weapon.flow, weapon.upgrade});
        // Both cases share one agent, and the next one expects a count of exactly 1 after its
        // first throw.
        agent->played = 0;
    }
}

TEST_F(RangedAttackTest, ThrowsRestHalfASecondAfterEachImpact) {
    MakePlayer({0, 0, 2});
    MakeThrow();
    loop.Step(2);
    ASSERT_EQ(agent->played, 1);
    agent->EmitHit();
    agent->EmitHitEnd();
    loop.Step(1);
    int frames = 0;
    // The limit of 20 frames ends the wait if no second throw comes; the check for 2 plays then
    // fails instead of the loop hanging.
    while (agent->played == 1 && frames < 20) {
        loop.Step(1);
        ++frames;
    }
    // Frames of 0.1 s: the rest ends in the fifth frame after the impact.
    EXPECT_GE(frames, 4);
    EXPECT_EQ(agent->played, 2);
}

TEST_F(RangedAttackTest, AThrowBrokenOffBeforeItsReleaseOrImpactHidesItsAreaAndProjectileAndGoesOn) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "in flight" : "before the release");
        auto player = MakePlayer({0, 0, 2});
        auto* attack = MakeThrow();
        loop.Step(2);
        ASSERT_TRUE(AreaShown());
        if (released) {
            agent->EmitHit();
            loop.Step(1);
            ASSERT_TRUE(ProjectileShown());
        }
        // Counts are compared with their value just before the step, since both rounds share one
        // agent and its counters are not reset here.
        const int cleared = agent->cleared;
        attack->PauseAttack();
        loop.Step(1);
        EXPECT_FALSE(AreaShown());
        EXPECT_FALSE(ProjectileShown());
        EXPECT_GT(agent->cleared, cleared) << "the owner's attack animation is cleared";
        attack->ResumeAttack();
        const int played = agent->played;
        loop.Step(2);
        EXPECT_EQ(agent->played, played + 1) << "the next throw starts";
        // No EmitHit was sent for the new throw, so nothing has been released that could land.
        // Full health also shows that the throw broken off earlier did no damage.
        agent->EmitHitEnd();
        loop.Step(1);
        EXPECT_FLOAT_EQ(HealthOf(player), 100.0f) << "an impact before the release of the new throw does nothing";
        Engine::GameObject::Destroy(area->GetGameObject());
        Drop({player.flow, weapon.flow, weapon.upgrade});
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
