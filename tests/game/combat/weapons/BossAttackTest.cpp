/*
 * Follows the strip that marks a boss's blow, from the start of the attack until it ends by itself
 * or is ended early. The strip belongs to blows with an AttackWidth above 0; a width of 0 makes
 * the blow a sector, which shows none. Records are changed before the axe is built or run again,
 * and the agent's events move the attack on between frames.
 */
#include <gtest/gtest.h>

#include "game/combat/weapons/MeleeWeaponAttack.h"
#include "game/presentation/areas/LineAreaView.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// The Axe's first record made the boss's strip (width 1.5, radius 4), a target 3 ahead.
class BossAttackTest : public WeaponsFixture {
protected:
    BossAttackTest() {
        configs->records["Axe"]["Upgrade"]["Levels"][0]["AttackWidth"] = 1.5;
        configs->records["Axe"]["Upgrade"]["Levels"][0]["AttackRadius"] = 4;
    }
    bool StripShown() const { return strip->GetGameObject()->ActiveSelf(); }
    Areas::LineAreaView* strip = nullptr;
};

TEST_F(BossAttackTest, TheStripShowsFromTheAttacksStartAndAnEarlyEndHidesIt) {
    MakeTargetAt("Victim", {0, 0, 3});
    auto* attack = MakeMeleeAxe<MeleeWeaponBossAttack>();
    strip = root->CreateChild("Strip")->AddComponent<Areas::LineAreaView>();
    strip->SetActive(false);
    attack->SetLineAreaView(strip);
    loop.Step(2);
    ASSERT_EQ(agent->played, 1);
    EXPECT_TRUE(StripShown());
    agent->EmitHit();
    loop.Step(1);
    ASSERT_TRUE(attack->IsAttacking());
    attack->EndAttack();
    EXPECT_FALSE(StripShown());
}

TEST_F(BossAttackTest, TheAttackEndHidesTheStripAndASectorRecordShowsNone) {
    MakeTargetAt("Victim", {0, 0, 2});
    auto* attack = MakeMeleeAxe<MeleeWeaponBossAttack>();
    strip = root->CreateChild("Strip")->AddComponent<Areas::LineAreaView>();
    strip->SetActive(false);
    attack->SetLineAreaView(strip);
    loop.Step(2);
    ASSERT_TRUE(StripShown());
    agent->EmitHit();
    loop.Step(1);
    agent->EmitHitEnd();
    loop.Step(1);
    EXPECT_FALSE(StripShown());

    configs->records["Axe"]["Upgrade"]["Levels"][0]["AttackWidth"] = 0;
    // Taking the axe out, adding it back and running it again makes the attack start over with the
    // changed width.
    world->RemoveObject(*weapon.flow);
    world->AddObject(*weapon.flow);
    weapon.flow->SetAgent(agent.get());
    Run(*weapon.flow);
    loop.Step(3);
    // Proves that another attack did start, since the strip would also stay hidden if none had.
    EXPECT_GE(agent->played, 2);
    EXPECT_FALSE(StripShown()) << "a sector blow shows no strip";
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
