/*
 * Tests how a target reacts to blows: which weapons may hurt it, which of its state objects is
 * shown, and how its reward is paid. Reward rolls are checked on a bare Rewards object; the other
 * tests build a target through the fixture, and an axe where one is needed. Hit carries a weapon's
 * blow and HitFromLevel one from the level, and the outcome is read back from health, the view's
 * state index, toasts and resource amounts. With five state objects the index runs from 0,
 * destroyed, to 4, full health.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "tests/game/combat/weapons/WeaponsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Consumables::RewardAmountConfig;

class AttackTargetsTest : public WeaponsFixture {
};

// A row pays when the roll is below its chance, so 50 pays at 49 but not at 50; a chance of -1
// pays even at 99.
struct ChanceCase {
    std::string name;
    int chance;
    int roll;
    bool paid;
};

class RewardChance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(RewardChance, ARowPaysWhenItsRollIsBelowItsChance) {
    const auto& c = GetParam();
    RewardAmountConfig row;
    row.Name = "Wood";
    row.Amount = 7;
    row.Chance = c.chance;
    WeaponAttackTarget::Rewards rewards({row}, [&] { return c.roll; });
    // A row that loses its roll stays in the list with Amount 0 instead of being dropped, so the
    // size is 1 in both outcomes.
    ASSERT_EQ(rewards.GetRewards().size(), 1u);
    EXPECT_EQ(rewards.GetRewards()[0].Amount, c.paid ? 7 : 0);
    EXPECT_EQ(rewards.GetRewards()[0].MaxAmount, 7) << "the share is sized by the configured amount";
}

INSTANTIATE_TEST_SUITE_P(Rolls, RewardChance,
                         ::testing::Values(ChanceCase{"AlwaysAtTheTopRoll", -1, 99, true},
                                           ChanceCase{"HundredAtTheTopRoll", 100, 99, true},
                                           ChanceCase{"ZeroNeverEvenAtRollZero", 0, 0, false},
                                           ChanceCase{"FiftyAtRoll49", 50, 49, true},
                                           ChanceCase{"FiftyNotAtRoll50", 50, 50, false},
                                           ChanceCase{"ThirtyAtRoll0", 30, 0, true}),
                         [](const auto& info) { return info.param.name; });

// Levels are stored from 0 but shown from 1: a weapon raised once has the shown level 2, just
// enough for a target of level 2.
struct GateCase {
    std::string name;
    int weaponLevel;
    int raises;
    bool damages;
};

// Mixes in WithParamInterface and not TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class LevelGate : public AttackTargetsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LevelGate, AWeaponBelowTheTargetsShownLevelIsRefusedWithTheHint) {
    const auto& c = GetParam();
    auto axe = MakeAxe();
    for (int i = 0; i < c.raises; ++i)
        axe.upgrade->Upgrade();
    auto rock = MakeTarget("Rock", 60, c.weaponLevel);

    rock.target->Hit(*axe.flow, 0, true, 1, glm::vec3(0));

    EXPECT_EQ(rock.health->HealthProp().Value() < 60, c.damages);
    EXPECT_EQ(rock.target->CanDamage(c.raises + 1), c.damages) << "the query gate takes the shown level";
    if (c.damages) {
        EXPECT_TRUE(toasts->texts.empty());
    } else {
        ASSERT_EQ(toasts->texts.size(), 1u);
        EXPECT_EQ(toasts->texts[0].defaultText, "Need level " + std::to_string(c.weaponLevel));
        EXPECT_EQ(toasts->texts[0].additionalText, std::to_string(c.weaponLevel));
        EXPECT_EQ(rock.view->CurrentStateIndex(), 4) << "a refusal leaves the state alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGate,
                         ::testing::Values(GateCase{"LevelTwoRefusesStoredZero", 2, 0, false},
                                           GateCase{"LevelTwoTakesStoredOne", 2, 1, true},
                                           GateCase{"LevelZeroTakesAll", 0, 0, true},
                                           GateCase{"LevelOneTakesAll", 1, 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AttackTargetsTest, WeaponDamageShowsItsCeilingAndLevelDamageRoundsHalvesToEven) {
    configs->records["Axe"]["Upgrade"]["Levels"][0]["Damage"] = 2.4;
    auto axe = MakeAxe();
    auto crate = MakeTarget("Crate", 100, 0);

    crate.target->Hit(*axe.flow, 0, true, 1, glm::vec3(0));
    crate.target->HitFromLevel(*crate.flow, 2.5f);
    crate.target->HitFromLevel(*crate.flow, 3.5f);

    EXPECT_EQ(toasts->damages, (std::vector<std::string>{"3", "2", "4"}));
    EXPECT_FLOAT_EQ(crate.health->HealthProp().Value(), 100 - 2.4f - 2.5f - 3.5f);
}

// The two lists run in step: an entry of paid is what the hit at the same index brought, not a
// running total. Multipliers add up to 4 in each case, so the last hit destroys the target.
struct PayoutCase {
    std::string name;
    int maxAmount;
    /// Damage multipliers of the Axe's 10 against a target of 40.
    std::vector<int> hits;
    std::vector<int> paid;
};

class Payout : public AttackTargetsTest, public ::testing::WithParamInterface<PayoutCase> {};

// With 40 health and five states, 10 damage goes down one state. For 10 Wood the first three steps
// pay 3 each and the destruction the last 1. A blow of 30 drops from state 4 to 1 at once yet pays
// a single 3, leaving 7 for the end. For 2 Wood the first step pays 1 and the other unit is held
// back, so the middle steps pay 0.
TEST_P(Payout, EachStateStepPaysAShareAndTheDestructionTheRest) {
    const auto& c = GetParam();
    auto axe = MakeAxe();
    auto tree = MakeTarget("Tree", 40, 0, R"([{"Name": "Wood", "Amount": )" + std::to_string(c.maxAmount) + "}]");
    std::vector<int> paid;
    for (int multiplier : c.hits) {
        const int before = Amount("Wood");
        tree.target->Hit(*axe.flow, 0, true, multiplier, glm::vec3(0));
        paid.push_back(Amount("Wood") - before);
    }
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(Amount("Wood"), c.maxAmount);
}

INSTANTIATE_TEST_SUITE_P(Shares, Payout,
                         ::testing::Values(PayoutCase{"TenOverFiveStates", 10, {1, 1, 1, 1}, {3, 3, 3, 1}},
                                           PayoutCase{"AJumpFromFourToOnePaysOneShare", 10, {3, 1}, {3, 7}},
                                           PayoutCase{"TwoKeepsOneForTheEnd", 2, {1, 1, 1, 1}, {1, 0, 0, 1}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AttackTargetsTest, ATargetRestoredAtHalfShowsItsStatePaysNothingAndKeepsTheWholeRewardForLater) {
    auto axe = MakeAxe();
    auto tree = MakeTarget("Tree", 100, 0, R"([{"Name": "Wood", "Amount": 10}])", 5, false);
    // The target was built without being run, so its health can be lowered first, as if restored.
    // The states above 2 then count as already passed and bring no shares.
    tree.health->HealthProp().SetValue(50);

    Run(*tree.flow);

    EXPECT_EQ(tree.view->CurrentStateIndex(), 2);
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(tree.target->GetReward("Wood"), 10);
    const int before = Amount("Wood");
    // Five times 10 is exactly the health left, so this one blow destroys the target and brings
    // the whole reward.
    tree.target->Hit(*axe.flow, 0, true, 5, glm::vec3(0));
    EXPECT_EQ(Amount("Wood") - before, 10);
    EXPECT_EQ(toasts->flyToasts, 10) << "one fly toast per unit";
}

TEST_F(AttackTargetsTest, AHitWithoutKnockbackShakesTheViewAlongTheBlow) {
    auto axe = MakeAxe();
    auto crate = MakeTarget("Crate", 100, 0);
    crate.flow->GetTransform()->SetPosition(glm::vec3(0, 0, 2));
    EXPECT_EQ(tweens.ActiveCount(), 0);

    crate.target->Hit(*axe.flow, 0, true, 1, glm::vec3(0));

    EXPECT_EQ(tweens.ActiveCount(), 1) << "KnockbackPower 0 with ShakePower 0.3: a shake";
}

// A level blow lowers health and state as a weapon's does but pays no reward. Once the target is
// destroyed another blow throws, so a caller has to ask CanHit first.
TEST_F(AttackTargetsTest, ALevelHazardDestroyingATargetPaysNothing) {
    auto crate = MakeTarget("Crate", 20, 0, R"([{"Name": "Metal", "Amount": 4}])");
    crate.target->HitFromLevel(*crate.flow, 20);
    EXPECT_EQ(crate.view->CurrentStateIndex(), 0);
    EXPECT_EQ(Amount("Metal"), 0);
    EXPECT_FALSE(crate.target->CanHit());
    EXPECT_THROW(crate.target->HitFromLevel(*crate.flow, 1), Engine::InvalidOperationException);
}

TEST_F(AttackTargetsTest, AFailedRollKeepsItsNameAndAnUnknownRewardIsReportedAndPaysNothing) {
    // Capturing starts before MakeTarget so that an error logged while the target is being built
    // is not missed.
    Tarnvale::Testing::LogCapture log;
    auto axe = MakeAxe();
    auto tree = MakeTarget("Tree", 40, 0,
                           R"([{"Name": "Wood", "Amount": 10}, {"Name": "Coins", "Amount": 2, "Chance": 0},
                               {"Name": "Gems", "Amount": 5}])");

    ASSERT_NE(tree.target->GetRewardNames(), nullptr);
    EXPECT_EQ(*tree.target->GetRewardNames(), (std::vector<std::string>{"Wood", "Coins", "Gems"}));
    EXPECT_EQ(tree.target->GetReward("Coins"), 0);
    EXPECT_EQ(tree.target->GetReward("Gems"), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Attack target 'Tree' (config 'Tree') rewards 'Gems'"));

    EXPECT_NO_THROW(tree.target->Hit(*axe.flow, 0, true, 4, glm::vec3(0)));
    EXPECT_EQ(Amount("Wood"), 10);
}

TEST_F(AttackTargetsTest, ATargetWithoutAWeaponTypeListAcceptsNoWeapon) {
    auto crate = MakeTarget("Crate", 20, 0);
    EXPECT_TRUE(crate.target->AcceptsWeaponType(blade.get()));
    crate.target->SetWeaponTypeIds(nullptr);
    EXPECT_EQ(crate.target->WeaponTypeIds(), nullptr);
    EXPECT_FALSE(crate.target->AcceptsWeaponType(blade.get()));
}

struct StateCase {
    std::string name;
    float health;
    int state;
};

class States : public AttackTargetsTest, public ::testing::WithParamInterface<StateCase> {};

// The index is the health share times the top index 4, rounded up: 80 gives 3.2 and shows 4, 75
// gives exactly 3, and 1 gives 0.04 and shows 1, so a target with any health left never shows
// state 0.
TEST_P(States, TheShownStateIsTheCeilingOfTheHealthShare) {
    auto crate = MakeTarget("Crate", 100, 0);
    crate.view->ChangeState(GetParam().health, nullptr);
    EXPECT_EQ(crate.view->CurrentStateIndex(), GetParam().state);
    int active = 0;
    for (auto* state : crate.view->States())
        active += state->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

INSTANTIATE_TEST_SUITE_P(Health, States,
                         ::testing::Values(StateCase{"Full", 100, 4}, StateCase{"Eighty", 80, 4}, StateCase{"SeventyFive", 75, 3},
                                           StateCase{"One", 1, 1}, StateCase{"Zero", 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AttackTargetsTest, TheFirstStateEmitsOncePerSkippedStateLaterChangesOnce) {
    auto crate = MakeTarget("Crate", 100, 0, "[]", 5, false);
    int emitted = 0;
    auto subscription = crate.view->OnStateChangedAsObservable().Subscribe([&](WeaponFlow*) { ++emitted; });

    // Health 40 shows state 2, two below the top, and emits twice. The later drop from 2 to 0 also
    // skips a state but emits once, and repeating 0 emits nothing.
    crate.view->ChangeState(40, nullptr);
    EXPECT_EQ(emitted, 2);
    crate.view->ChangeState(0, nullptr);
    EXPECT_EQ(emitted, 3);
    crate.view->ChangeState(0, nullptr);
    EXPECT_EQ(emitted, 3);
    // The callback refers to a local of this test, so it is detached before that local goes away.
    subscription->Dispose();
}

TEST_F(AttackTargetsTest, AMissingStateObjectThrowsNamingTheObject) {
    auto crate = MakeTarget("Crate", 100, 0, "[]", 5, false);
    // Index 2 is the state for health 50, so the change below has to reach the emptied slot.
    crate.view->States()[2] = nullptr;
    try {
        crate.view->ChangeState(50, nullptr);
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Crate : state object not found");
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
