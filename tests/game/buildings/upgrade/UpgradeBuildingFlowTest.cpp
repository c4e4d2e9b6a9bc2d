/*
 * Drives a bench through its cycle: a start takes the price and saves the UTC start time, the
 * countdown runs on stepped frames until Done, and Collect raises the weapon's stored level and
 * returns to Idle. Restart tests rebuild the world over the same storages to show what the save
 * alone brings back. The tests of a failing init leave out Start and add the weapon and the bench
 * by hand, because the bench checks its weapon and config while it is being added.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/consumables/TransactionSource.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/buildings/upgrade/UpgradeBuildingFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Buildings::Testing::BenchFlow {
namespace {

using States = UpgradeBuildingStates;

class UpgradeBuildingFlowTest : public UpgradeBuildingFixture {
protected:
    double Now() const { return time->GetUtcTime(); }
    /// Pays level 2 and lets the job start on the next frame.
    void StartJob() {
        Give("Wood", 20);
        Give("Coins", 10);
        // A failed ASSERT leaves only this helper, not the calling test, so the test's own checks
        // still run afterwards.
        ASSERT_TRUE(bench->StartUpgrade());
        loop.Step(1);
    }
};

TEST_F(UpgradeBuildingFlowTest, AFreshBenchIsIdleAndOffersTheWeaponsNextLevel) {
    Start();
    EXPECT_EQ(bench->GetState(), States::Idle);
    // -1 stands for "no job" both in the saved start time and in the time left.
    EXPECT_EQ(bench->UpgradeStartTime()->Value(), -1.0);
    EXPECT_EQ(bench->TimeLeft().Value(), -1.0);
    ASSERT_NE(bench->Price(), nullptr);
    ASSERT_EQ(bench->Price()->size(), 2u);
    EXPECT_EQ((*bench->Price())[0].Name, "Wood");
    EXPECT_EQ(bench->Duration(), 30.0f);
    ASSERT_NE(bench->ExtraConsumablesPriceConfig(), nullptr);
    EXPECT_EQ(bench->ExtraConsumablesPriceConfig()->ConsumablePrices().size(), 3u);
    EXPECT_EQ(bench->GetConsumableFlowState(), ConsumableFlowState::Idle);
}

TEST_F(UpgradeBuildingFlowTest, StartingPaysThePriceUnderTheBenchAndWorksItsDuration) {
    Start();
    std::vector<std::string> sources;
    // Subscribed before StartJob, so the two gifts are recorded as well as the payment.
    auto changes = consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
        [&](const Consumables::ConsumablesChangeAmount& change) {
            sources.push_back(change.Source.Name() + "/" + change.Source.Type());
        });
    StartJob();
    changes->Dispose();
    EXPECT_EQ(Amount("Wood"), 0);
    EXPECT_EQ(Amount("Coins"), 0);
    // Each consumable makes its own change: two gifts, then the two price rows, which carry the
    // bench object's name as their source.
    EXPECT_EQ(sources, (std::vector<std::string>{"Test/Test", "Test/Test", "WeaponBench/Upgrade", "WeaponBench/Upgrade"}));
    EXPECT_EQ(bench->GetState(), States::Work);
    EXPECT_EQ(bench->GetConsumableFlowState(), ConsumableFlowState::InProgress);
    EXPECT_DOUBLE_EQ(bench->UpgradeStartTime()->Value(), Now());
    EXPECT_NEAR(bench->TimeLeft().Value(), 30.0, 1e-3);
    EXPECT_EQ(StoredLevel(), 0) << "the weapon rises only at collect";

    // A frame is 0.1 s, so the 30 s job takes about 300 frames; 400 leaves room and still ends the
    // wait if the job hangs.
    loop.StepUntil([&] { return bench->GetState() == States::Done; }, 400);
    EXPECT_EQ(bench->GetState(), States::Done);
    EXPECT_EQ(bench->UpgradeStartTime()->Value(), -1.0);
    EXPECT_EQ(bench->TimeLeft().Value(), -1.0);
    EXPECT_EQ(bench->GetConsumableFlowState(), ConsumableFlowState::Completed);

    bench->Collect();
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(bench->GetState(), States::Idle);
    ASSERT_NE(bench->Price(), nullptr);
    // At level 1 the bench offers the third row, Wood 40 and Stone 20, so index 1 is now Stone
    // instead of Coins.
    EXPECT_EQ((*bench->Price())[1].Name, "Stone") << "the following level's price";
    EXPECT_EQ(bench->Duration(), 90.0f);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0], (std::pair<std::string, int>{"upgrade", 1}));
}

struct RestartCase {
    std::string name;
    double closedFor;   // seconds between the save and the restart
    double firstLeft;   // TimeLeft at the restart's first computation; -1: Done at once
};

class UpgradeRestart : public UpgradeBuildingFlowTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(UpgradeRestart, AJobResumesFromItsSavedUtcStart) {
    const auto& c = GetParam();
    Start();
    StartJob();
    // These ten frames do not move the UTC clock. In the 12 s case the time left is therefore 30 -
    // 12 = 18, with nothing taken off for the second played before.
    loop.Step(10);
    clock->Advance(std::chrono::duration<double>(c.closedFor));
    RestartAll();

    // With 100 s gone from a 30 s job, the run reaches Done before its first wait, so no frame is
    // stepped here.
    if (c.firstLeft < 0) {
        EXPECT_EQ(bench->GetState(), States::Done) << "over while the game was closed: Done without a frame";
        EXPECT_EQ(bench->UpgradeStartTime()->Value(), -1.0);
        bench->Collect();
        EXPECT_EQ(StoredLevel(), 1);
        EXPECT_EQ(bench->GetState(), States::Idle);
        return;
    }
    EXPECT_EQ(bench->GetState(), States::Work);
    EXPECT_NEAR(bench->TimeLeft().Value(), c.firstLeft, 1e-3) << "Duration - elapsed UTC time, not Duration";
}

INSTANTIATE_TEST_SUITE_P(Table, UpgradeRestart,
                         ::testing::Values(RestartCase{"closed_longer_than_the_job", 100, -1},
                                           RestartCase{"closed_for_12_s", 12, 18}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UpgradeBuildingFlowTest, ASpeedUpPastTheTimeLeftEndsTheJobOnTheNextFrame) {
    Start();
    StartJob();
    // 100 s is more than the 30 s left, so the time left drops to -1 at once, but the state
    // changes only when the run wakes on the next frame.
    bench->SpeedUp(100);
    EXPECT_EQ(bench->TimeLeft().Value(), -1.0);
    EXPECT_EQ(bench->GetState(), States::Work);
    loop.Step(1);
    EXPECT_EQ(bench->GetState(), States::Done);
    EXPECT_EQ(bench->UpgradeStartTime()->Value(), -1.0);
}

TEST_F(UpgradeBuildingFlowTest, ASmallerSpeedUpShortensTheJobAndTheSaveAlikeSoARestartKeepsIt) {
    Start();
    StartJob();
    const double start = bench->UpgradeStartTime()->Value();
    const double before = bench->TimeLeft().Value();
    // Skipping time moves the saved start back by the same 10 s. A restart works from that start
    // alone, so it arrives at the same 20 s.
    bench->SpeedUp(10);
    EXPECT_NEAR(bench->TimeLeft().Value(), before - 10, 1e-3);
    EXPECT_DOUBLE_EQ(bench->UpgradeStartTime()->Value(), start - 10);

    RestartAll();
    EXPECT_EQ(bench->GetState(), States::Work);
    EXPECT_NEAR(bench->TimeLeft().Value(), 20.0, 1e-3) << "30 s less the 10 s skipped (the clock stood still)";
}

TEST_F(UpgradeBuildingFlowTest, TimeScaleZeroHoldsTheCountdownAndThePausedSpanCountsAtOnceAfter) {
    Start();
    StartJob();
    loop.Step(1);
    const double held = bench->TimeLeft().Value();

    // Scaled time stops but the job does not forget the span: 20 frames of 0.1 s plus the one
    // after the pause make the 2.1 s expected below.
    loop->SetTimeScale(0);
    loop.Step(20);
    EXPECT_DOUBLE_EQ(bench->TimeLeft().Value(), held);
    loop->SetTimeScale(1);
    loop.Step(1);
    EXPECT_NEAR(bench->TimeLeft().Value(), held - 2.1, 1e-2) << "the 2 s paused and the frame after";
}

TEST_F(UpgradeBuildingFlowTest, AtTheLastLevelThereIsNoPriceAndNothingStarts) {
    Start();
    // Level 2 is the last of the three rows, so every getter for a next level has nothing to
    // return.
    weapon->Upgrade(2);
    EXPECT_FALSE(weapon->HasNextUpgrade());
    EXPECT_EQ(bench->Price(), nullptr);
    EXPECT_EQ(bench->WeaponUpgradeConfig(), nullptr);
    EXPECT_EQ(bench->ExtraConsumablesPriceConfig(), nullptr);
    // Enough to pay for either priced level, so the refusal below can only come from the missing
    // next level.
    Give("Wood", 100);
    Give("Stone", 100);
    Give("Coins", 100);
    EXPECT_FALSE(bench->StartUpgrade());
    EXPECT_EQ(bench->GetState(), States::Idle);
    EXPECT_EQ(Amount("Wood"), 100);
}

TEST_F(UpgradeBuildingFlowTest, AShortPriceTakesNothingAndStaysIdle) {
    Start();
    Give("Wood", 20);
    // One coin short while the Wood suffices: a payment made row by row would already have taken
    // the Wood.
    Give("Coins", 9);
    EXPECT_FALSE(bench->StartUpgrade());
    EXPECT_EQ(bench->GetState(), States::Idle);
    EXPECT_EQ(Amount("Wood"), 20);
    EXPECT_EQ(Amount("Coins"), 9);
    // A job wrongly started would ask for its reminder within these frames.
    loop.Step(2);
    EXPECT_TRUE(reminders->upgrades.empty());
}

TEST_F(UpgradeBuildingFlowTest, TheReminderComesOncePerStartWithTheFullDurationAndNotAfterARestart) {
    Start();
    StartJob();
    loop.Step(5);
    EXPECT_EQ(reminders->upgrades, (std::vector<float>{30.0f}));
    // The recorder lives in the fixture and keeps its list over the restart, so a second request
    // would show up as a second entry.
    RestartAll();
    loop.Step(2);
    EXPECT_EQ(bench->GetState(), States::Work);
    EXPECT_EQ(reminders->upgrades.size(), 1u);
}

TEST_F(UpgradeBuildingFlowTest, CollectingForAWeaponRaisedMeanwhileLogsItAndGoesBackToIdle) {
    Start();
    StartJob();
    bench->SpeedUp(100);
    loop.Step(1);
    ASSERT_EQ(bench->GetState(), States::Done);
    // The finished job was for level 1, and the weapon is now past it at 2. Collect must neither
    // lower the level nor leave the bench stuck in Done.
    weapon->Upgrade(2);

    Tarnvale::Testing::LogCapture log;
    EXPECT_NO_THROW(bench->Collect());
    EXPECT_EQ(bench->GetState(), States::Idle);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'WeaponBench'"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Hammer"));
}

TEST_F(UpgradeBuildingFlowTest, CollectDoesNothingOutsideDone) {
    Start();
    bench->Collect();
    EXPECT_EQ(StoredLevel(), 0);
    StartJob();
    bench->Collect();
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(bench->GetState(), States::Work);
}

TEST_F(UpgradeBuildingFlowTest, WithoutTheWeaponsUpgradeFlowTheInitNamesTheBenchAndTheWeapon) {
    Tarnvale::Testing::LogCapture log;
    // Adding and then removing the weapon leaves its flow initialised but absent from the
    // registry, which is where the bench looks for it.
    world->AddObject(*weapon);
    world->RemoveObject(*weapon);
    try {
        world->AddObject(*bench);
        // FAIL returns from the test without throwing, so the handler below sees only what
        // AddObject threw.
        FAIL() << "the init went on without the weapon's flow";
    } catch (const Engine::InvalidOperationException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'WeaponBench'"), std::string::npos) << what;
        EXPECT_NE(what.find(weaponId->GetGuid().ToString()), std::string::npos) << what;
    }
}

TEST_F(UpgradeBuildingFlowTest, AMissingWeaponRecordFailsTheInitWithTheConfigMessage) {
    world->AddObject(*weapon);
    // Erased after the weapon has been added, so the failure comes from the bench's own reading of
    // the record.
    configs->records.erase("Hammer");
    try {
        world->AddObject(*bench);
        FAIL() << "the init went on without the record";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_NE(std::string(e.what()).find("Can not resolve ID = Hammer"), std::string::npos) << e.what();
    }
}

// The factor goes into the offer's consumable amount and the unit price into its price amount;
// each table row breaks just one of the two rules.
struct OfferCase {
    std::string name;
    int factor;
    int unitPrice;
    std::string problem;
};

class BadOffers : public UpgradeBuildingFlowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(BadOffers, AnOfferBelowFactorOneOrWithANegativePriceFailsTheInitNamingBenchAndConsumable) {
    const auto& c = GetParam();
    // A reference into the live records: the second offer of the second level, which is Stone's,
    // hence the name looked for in the message.
    auto& row = configs->records["Hammer"]["Upgrade"]["Levels"][1]["ConsumablePrices"][1];
    row["Consumable"]["Amount"] = c.factor;
    row["Price"]["Amount"] = c.unitPrice;
    world->AddObject(*weapon);
    try {
        world->AddObject(*bench);
        FAIL() << "the bad offer was taken";
    } catch (const Engine::ArgumentException& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'WeaponBench'"), std::string::npos) << what;
        EXPECT_NE(what.find("'Stone'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadOffers,
                         ::testing::Values(OfferCase{"factor_zero", 0, 1, "factor below 1"},
                                           OfferCase{"negative_unit_price", 1, -2, "negative unit price"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Buildings::Testing::BenchFlow
