/*
 * Checks which targets a melee attack with the Axe picks and when its hits take health. Each test
 * places box targets round the carrier, builds the Axe with MakeMeleeAxe, steps the loop so that
 * the attack can search, then reads Targets(), the target's health or the fake agent's counters.
 * The agent plays no animation: it counts a swing in played, and the damage waits until the test
 * calls EmitHit and steps the loop again. Config records have to be edited before the Axe is
 * built.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/combat/weapons/IDamageBooster.h"
#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// Doubles the damage of one weapon type.
class FakeBooster : public IDamageBooster {
public:
    std::shared_ptr<World::WorldObjectId> boosted;
    int GetDamageBoost(const World::WorldObjectId* type) const override {
        // The answer is a factor on the damage, so 1 is the neutral value.
        return World::SameWorldObjectId(boosted.get(), type) ? 2 : 1;
    }
};

/// The carrier stands at the origin facing +Z; the Axe's first record reaches 2 within 120°.
class WeaponAttackTest : public WeaponsFixture {
protected:
    // booster is declared below but is already made here, because member initializers run before
    // the constructor's body.
    WeaponAttackTest() { container->Bind<IDamageBooster>().FromInstance(std::static_pointer_cast<IDamageBooster>(booster)); }

    // The angle turns from +Z towards +X, so the sine goes to x and the cosine to z: At(10, 1.5)
    // is about (0.26, 0, 1.48).
    static glm::vec3 At(float degreesOff, float distance) {
        const float r = glm::radians(degreesOff);
        return {std::sin(r) * distance, 0, std::cos(r) * distance};
    }
    bool Targeted(const WeaponAttackBase& attack, const Target& target) {
        const auto& list = attack.Targets();
        return std::find(list.begin(), list.end(), target.target) != list.end();
    }
    std::shared_ptr<FakeBooster> booster = std::make_shared<FakeBooster>();
};

TEST_F(WeaponAttackTest, ASixtyDegreeSectorHitsTenDegreesOffAndMissesThirtyFive) {
    // A 60° sector opens 30° to each side of +Z, so 10° is in and 35° is out. The fixture's own
    // 120° would take both.
    configs->records["Axe"]["Upgrade"]["Levels"][0]["AttackAngle"] = 60;
    auto near = MakeTargetAt("TenOff", At(10, 1.5f));
    auto wide = MakeTargetAt("ThirtyFiveOff", At(35, 1.5f));
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();

    loop.Step(2);

    EXPECT_TRUE(Targeted(*attack, near));
    EXPECT_FALSE(Targeted(*attack, wide));
}

struct FrontCase {
    // Serves as the target's config name and as the test's suffix, so it must be unique and hold
    // just letters, digits and underscores.
    std::string name;
    glm::vec3 at; // from the carrier's feet, facing +Z
    bool struck;
};

class CarrierFront : public WeaponAttackTest, public ::testing::WithParamInterface<FrontCase> {};

// As the player carries it: the anchor stands 0.5 ahead of the body at chest height, so what
// presses against the body stands behind or below it.
TEST_P(CarrierFront, ATargetTouchingTheBodysFrontIsStruckAndOneBesideItIsNot) {
    const FrontCase& row = GetParam();
    Engine::GameObject* body = root->CreateChild("Body");
    Engine::GameObject* anchor = body->CreateChild("AttackAnchor");
    anchor->GetTransform()->SetLocalPosition({0, 1, 0.5f});
    // The agent is replaced before MakeMeleeAxe, which hands the weapon a raw pointer to it;
    // replacing it later would leave the weapon with a dead one.
    agent = std::make_unique<FakeWeaponAgent>(anchor);
    auto target = MakeTargetAt(row.name, row.at);
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();

    loop.Step(2);

    EXPECT_EQ(Targeted(*attack, target), row.struck);
}

// Seen from the anchor at (0, 1, 0.5), the crawler is 0.7 below and the trunk 0.2 behind, yet both
// must be struck. The one beside is also 0.2 behind, but it lies about 63° off the body's +Z, past
// the 60° that half of the Axe's 120° allows.
INSTANTIATE_TEST_SUITE_P(Reach, CarrierFront,
                         ::testing::Values(FrontCase{"a_crawler_pressed_against_it", {0, 0.3f, 0.7f}, true},
                                           FrontCase{"a_trunk_closer_than_the_anchor", {0, 1, 0.3f}, true},
                                           FrontCase{"ahead_in_reach", {0, 1, 1.5f}, true},
                                           FrontCase{"beside_the_body", {0.6f, 1, 0.3f}, false},
                                           FrontCase{"behind_the_body", {0, 1, -0.5f}, false}),
                         [](const ::testing::TestParamInfo<FrontCase>& info) { return info.param.name; });

TEST_F(WeaponAttackTest, AWallBetweenBlocksAndAWallBehindDoesNot) {
    auto blocked = MakeTargetAt("Blocked", {0, 0, 1.5f});
    // About 56° off and 1.44 away, so it is just inside the sector and within the reach of 2.
    auto seen = MakeTargetAt("Seen", {1.2f, 0, 0.8f});
    MakeWall({0, 0, 0.8f}, {0.6f, 2, 0.1f});
    // Twice Seen's position, so this wall lies on the same line of sight but beyond the target.
    MakeWall({2.4f, 0, 1.6f}, {0.2f, 2, 0.2f});
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();

    loop.Step(2);

    EXPECT_FALSE(Targeted(*attack, blocked));
    EXPECT_TRUE(Targeted(*attack, seen));
}

TEST_F(WeaponAttackTest, ATargetOfAnotherWeaponTypeIsIgnored) {
    auto other = MakeTargetAt("Other", {0, 0, 1});
    // Takes away the list holding Blade that MakeTarget gave it, which leaves the target in reach
    // but with no accepted type.
    other.target->SetWeaponTypeIds(nullptr);
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();
    loop.Step(2);
    EXPECT_TRUE(attack->Targets().empty());
    EXPECT_EQ(agent->played, 0);
}

TEST_F(WeaponAttackTest, AnActiveBoostForTheTypeDoublesEachHit) {
    booster->boosted = blade;
    auto tree = MakeTargetAt("Tree", {0, 0, 1});
    MakeMeleeAxe<MeleeWeaponAttack>();
    loop.Step(3);
    // An ASSERT, since a hit event means nothing unless a swing has started and is waiting for it.
    ASSERT_EQ(agent->played, 1);

    agent->EmitHit();
    loop.Step(1);

    EXPECT_FLOAT_EQ(tree.health->HealthProp().Value(), 100 - 2 * 10);
}

TEST_F(WeaponAttackTest, ThreeHitsWaitForAThirdEventAndNoNewAttackStartsMeanwhile) {
    auto tree = MakeTargetAt("Tree", {0, 0, 1});
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();
    attack->SetHitsCount(3);
    loop.Step(3);
    ASSERT_EQ(agent->played, 1);

    agent->EmitHit();
    loop.Step(1);
    agent->EmitHit();
    // Five steps are more than the three that started the first swing, so a second one would show
    // in played if the attack did not wait for its third event.
    loop.Step(5);

    EXPECT_FLOAT_EQ(tree.health->HealthProp().Value(), 80);
    EXPECT_EQ(agent->played, 1);
    agent->EmitHit();
    loop.Step(1);
    EXPECT_FLOAT_EQ(tree.health->HealthProp().Value(), 70);
}

TEST_F(WeaponAttackTest, APauseInAHitWaitDealsNothingAndResumeStartsANewAttack) {
    auto tree = MakeTargetAt("Tree", {0, 0, 1});
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();
    loop.Step(3);
    ASSERT_EQ(agent->played, 1);

    attack->PauseAttack();
    // Lets the pause take effect before the hit event arrives; the event must then find no swing
    // waiting for it.
    loop.Step(1);
    agent->EmitHit();
    loop.Step(3);

    EXPECT_FLOAT_EQ(tree.health->HealthProp().Value(), 100);
    EXPECT_GE(agent->cleared, 1);
    EXPECT_FALSE(weapon.view->GetGameObject()->ActiveSelf()) << "a paused weapon is hidden";
    attack->ResumeAttack();
    loop.Step(2);
    EXPECT_EQ(agent->played, 2);
}

TEST_F(WeaponAttackTest, APauseWithNoTargetNearIsLiftedOnTheNextPass) {
    auto* attack = MakeMeleeAxe<MeleeWeaponAttack>();
    // ResumeAttack is not called here: with nothing in reach the attack lifts the pause itself,
    // unlike in the test above, where the tree is near.
    attack->PauseAttack();
    loop.Step(2);
    EXPECT_FALSE(attack->IsAttackPaused());
}

struct StripCase {
    std::string name;
    float width;
    glm::vec3 at;
    bool hit;
};

class BossStrip : public WeaponAttackTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(BossStrip, AWidthStrikesAStripAndNoWidthKeepsTheSector) {
    auto& level = configs->records["Axe"]["Upgrade"]["Levels"][0];
    level["AttackRadius"] = 4;
    level["AttackWidth"] = GetParam().width;
    auto target = MakeTargetAt("Target", GetParam().at);
    auto* attack = MakeMeleeAxe<MeleeWeaponBossAttack>();
    loop.Step(2);
    EXPECT_EQ(Targeted(*attack, target), GetParam().hit);
}

// With radius 4 and width 1.5 the hit at x 1.2, z 7.5 shows that the strip runs past the radius
// and takes in more than half the width to each side. A box at x 2.0 starts at 1.75 and is missed.
// Width 0 falls back to the sector, where 7.5 is too far and (0.5, 0, 3) is about 3.04 away and 9°
// off.
INSTANTIATE_TEST_SUITE_P(Shapes, BossStrip,
                         ::testing::Values(StripCase{"FarEndOfTheStrip", 1.5f, {1.2f, 0, 7.5f}, true},
                                           StripCase{"JustBesideTheStrip", 1.5f, {2.0f, 0, 2}, false},
                                           StripCase{"NoWidthFarAheadMissed", 0, {0, 0, 7.5f}, false},
                                           StripCase{"NoWidthInTheSector", 0, {0.5f, 0, 3}, true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
