/*
 * Checks an upgradable object's level, the price of a raise and what a raise leaves behind in the
 * wallet, the analytics, the haptics and the save. The flow is made with its config id in the
 * fixture constructor, and Init must run before a test reads levels, so tests that need other
 * records or another id change them first. The stored level counts raises from zero and the shown
 * level is one higher. A raise is priced by the record at the stored level plus one, or by the
 * last record at the top.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/consumables/ConsumablesChangeAmount.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/combat/CombatFixture.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

/// An upgradable object "Bench" with three level records: no price, then Wood 10, then
/// Wood 20 + Stone 5.
class UpgradeFlowTest : public CombatFixture {
protected:
    // Three records allow two raises: stored level 0 reads record 1 (Wood 10), and stored level 1
    // reads record 2 (Wood 20 and Stone 5). Record 0 belongs to the starting level, so its empty
    // price is never charged.
    UpgradeFlowTest() {
        configs->records["BenchUpgrade"] = nlohmann::json::parse(R"({"Upgrade": {"Levels": [
            {"Price": []},
            {"Price": [{"Name": "Wood", "Amount": 10}]},
            {"Price": [{"Name": "Wood", "Amount": 20}, {"Name": "Stone", "Amount": 5}]}]}})");
        flow = MakeFlow<UpgradeFlow>("Bench", "BenchUpgrade");
        flow->SetConfigIdProvider(ConfigOf(*flow));
    }
    // Kept out of the constructor so that a test can replace the record or the config id before
    // the flow resolves them.
    UpgradeFlow& Init() {
        flow->Init(*container);
        return *flow;
    }
    // Turns the rows into text such as "Wood 10" so that a whole price compares in one step, order
    // included. The record must not be null.
    std::vector<std::string> PriceNames(const UpgradeLevelConfig* record) {
        std::vector<std::string> names;
        for (const auto& row : record->Price())
            names.push_back(row.Name + " " + std::to_string(row.Amount));
        return names;
    }

    UpgradeFlow* flow = nullptr;
};

TEST_F(UpgradeFlowTest, AFreshFlowShowsLevelOneAndItsFirstRaiseCostsRecordOne) {
    auto& bench = Init();
    EXPECT_EQ(bench.GetLevel(), 1);
    EXPECT_EQ(bench.GetNextLevel(), 2);
    EXPECT_EQ(bench.GetMaxLevel(), 3);
    EXPECT_TRUE(bench.HasNextUpgrade());
    EXPECT_EQ(PriceNames(bench.GetLevelUpgradeConfig()), (std::vector<std::string>{"Wood 10"}));
    EXPECT_FALSE(bench.CanUpgrade()) << "an empty wallet cannot pay Wood 10";
    // Exactly the price is enough; nothing has to be left over.
    Give("Wood", 10);
    EXPECT_TRUE(bench.CanUpgrade());
}

TEST_F(UpgradeFlowTest, AtTheTopLevelTheLastRecordAnswersAndARaiseThrowsUpgradedMax) {
    auto& bench = Init();
    // Without an argument a raise takes no payment, which is why both succeed on an empty wallet.
    // They bring the stored level from 0 to 2.
    bench.Upgrade();
    bench.Upgrade();

    EXPECT_EQ(bench.GetLevel(), 3);
    EXPECT_EQ(bench.GetNextLevel(), -1);
    EXPECT_FALSE(bench.HasNextUpgrade());
    // More than the last record's Wood 20 and Stone 5, so the refusal below cannot come from a
    // lack of money.
    Give("Wood", 100);
    Give("Stone", 100);
    EXPECT_FALSE(bench.CanUpgrade()) << "no next level: the price is not even looked at";
    EXPECT_EQ(PriceNames(bench.GetLevelUpgradeConfig()), (std::vector<std::string>{"Wood 20", "Stone 5"}));
    // Still true at the top, because the last record keeps answering as the price. Having enough
    // consumables therefore does not mean that a raise is possible; CanUpgrade tells that.
    EXPECT_TRUE(bench.HasEnoughConsumables());
    try {
        bench.Upgrade(true);
        FAIL() << "a raise past the top";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Upgraded max");
    }
    EXPECT_EQ(bench.GetLevel(), 3);
    // The failed raise took nothing and reported nothing: the two events belong to the two raises
    // made at the start.
    EXPECT_EQ(Amount("Wood"), 100);
    EXPECT_EQ(analytics->events.size(), 2u);
}

// These numbers are stored levels, one below what GetLevel shows, so a toLevel of 2 means shown
// level 3, the top of the three records.
struct RaiseToCase {
    std::string name;
    int from;
    int toLevel;
    int expectedStored;
};

class UpgradeTo : public UpgradeFlowTest, public ::testing::WithParamInterface<RaiseToCase> {};

TEST_P(UpgradeTo, RaisesOneLevelAtATimeAndNeverPastTheTop) {
    auto& bench = Init();
    bench.UpgradeLevelPersistence().SetValue(GetParam().from);
    // Drops whatever was reported before, so that the count below covers only the raises made by
    // the next call.
    analytics->events.clear();
    // The argument type picks the overload. An int is a target level, so 0 does nothing, while
    // Upgrade(false) makes one raise without payment.
    bench.Upgrade(GetParam().toLevel);
    EXPECT_EQ(bench.UpgradeLevelPersistence().Value(), GetParam().expectedStored);
    // From 0 with target 5 the level stops at 2, giving 2 - 0 = 2 events. From 2 with target 1
    // nothing is lowered, giving 2 - 2 = 0.
    EXPECT_EQ(analytics->events.size(), static_cast<size_t>(GetParam().expectedStored - GetParam().from))
        << "one event per single raise";
    EXPECT_EQ(haptics->Played().size(), static_cast<size_t>(GetParam().expectedStored - GetParam().from));
}

INSTANTIATE_TEST_SUITE_P(Rows, UpgradeTo,
                         ::testing::Values(RaiseToCase{"two_from_zero", 0, 2, 2}, RaiseToCase{"five_stops_at_the_top", 0, 5, 2},
                                           RaiseToCase{"zero_does_nothing", 0, 0, 0},
                                           RaiseToCase{"never_lowers", 2, 1, 2}, RaiseToCase{"one_from_one", 1, 2, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UpgradeFlowTest, ARaiseWithoutWithdrawalNeedsNoMoneyAndReportsAndVibrates) {
    auto& bench = Init();
    bench.Upgrade(false);

    EXPECT_EQ(bench.GetLevel(), 2);
    ASSERT_EQ(analytics->events.size(), 1u);
    const auto& event = analytics->events[0];
    EXPECT_EQ(event.key, "upgrade");
    using Services::Analytics::AnalyticsValue;
    ASSERT_EQ(event.parameters.size(), 3u);
    EXPECT_EQ(event.parameters[0].first, "name");
    EXPECT_EQ(event.parameters[1], (std::pair<std::string, AnalyticsValue>{"amount", AnalyticsValue(0)}));
    // The event says level 1 while GetLevel already gives 2, so the two numbers must not be
    // compared directly.
    EXPECT_EQ(event.parameters[2], (std::pair<std::string, AnalyticsValue>{"level", AnalyticsValue(1)}));
    EXPECT_EQ(haptics->Played().size(), 1u);
}

TEST_F(UpgradeFlowTest, ReportsTheNameOfTheAuthoredIdAsset) {
    auto& bench = Init();
    // The id is renamed after Init, so the expected name has to be read when the raise happens and
    // not kept from the start.
    bench.Id()->SetName("Data_WorldObjects_Id_Bench");
    bench.Upgrade();
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].parameters[0].second, Services::Analytics::AnalyticsValue("Data_WorldObjects_Id_Bench"));
}

TEST_F(UpgradeFlowTest, AWithdrawingRaiseTakesEachPriceRowInOrderUnderTheObjectsName) {
    auto& bench = Init();
    // A free raise first, so that the next one is priced by the record with two rows.
    bench.Upgrade();
    Give("Wood", 25);
    Give("Stone", 5);
    std::vector<Consumables::ConsumablesChangeAmount> changes;
    // Subscribed after the Give calls, so that the list holds withdrawals and not the deposits.
    auto subscription = consumables->OnConsumablesChangeAmountAsObservable().Subscribe(
        [&changes](const Consumables::ConsumablesChangeAmount& change) { changes.push_back(change); });

    bench.Upgrade(true);
    subscription->Dispose();

    // One change per price row, in config order: 25 - 20 leaves 5 Wood and 5 - 5 leaves 0 Stone.
    // The source carries the object's name "Bench", not its config id "BenchUpgrade".
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Amount, -20);
    EXPECT_EQ(changes[1].Amount, -5);
    for (const auto& change : changes)
        EXPECT_EQ(change.Source, Consumables::TransactionSource("Bench", "Upgrade"));
    EXPECT_EQ(Amount("Wood"), 5);
    EXPECT_EQ(Amount("Stone"), 0);
    EXPECT_EQ(bench.GetLevel(), 3);
}

TEST_F(UpgradeFlowTest, RowsOfOneConsumableAreSummedBeforeTheCheckAndARefusedPriceTakesNothing) {
    // Each row of 60 would pass alone against 100 Wood; only the sum of 120 shows that the price
    // cannot be paid. The record is replaced before Init, which resolves it.
    configs->records["BenchUpgrade"] = nlohmann::json::parse(R"({"Upgrade": {"Levels": [
        {"Price": []}, {"Price": [{"Name": "Wood", "Amount": 60}, {"Name": "Wood", "Amount": 60}]}]}})");
    auto& bench = Init();
    Give("Wood", 100);

    EXPECT_FALSE(bench.HasEnoughConsumables());
    EXPECT_FALSE(bench.CanUpgrade());
    try {
        bench.Upgrade(true);
        FAIL() << "120 Wood asked of 100";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Not enough consumables");
    }
    EXPECT_EQ(Amount("Wood"), 100);
    EXPECT_EQ(bench.GetLevel(), 1);
    EXPECT_TRUE(analytics->events.empty());

    // 100 + 20 = 120 meets the summed price exactly, so the same raise now succeeds and empties
    // the wallet.
    Give("Wood", 20);
    bench.Upgrade(true);
    EXPECT_EQ(Amount("Wood"), 0);
}

TEST_F(UpgradeFlowTest, TheStoredLevelIsSavedUnderTheFlowsIdAndReadBackAfterARestart) {
    Init().Upgrade();
    // Taken before the flow is cleared, to look for it in the save file afterwards. The same flow
    // object is initialised again, so it asks for its level under an unchanged id.
    const auto id = flow->Id();
    flow->Clear();
    Restart();
    Init();
    EXPECT_EQ(flow->GetLevel(), 2);
    EXPECT_NE(SaveFile(Persistence::PersistenceType::WorldObject).find(id->ToString()), std::string::npos);
}

TEST_F(UpgradeFlowTest, AConfigIdThatNamesNoRecordFailsTheInit) {
    ConfigOf(*flow)->SetId("Missing");
    try {
        Init();
        FAIL() << "no record named Missing";
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Can not resolve ID = Missing");
    }
}

// The level serves as a zero-based index: with three records, level 1 gives index 1, while 3 and 9
// both fall back to index 2. With no records there is no last one, and the result is null.
struct LevelRecordCase {
    std::string name;
    int records;
    int level;
    int expectedIndex; // -1: none
};

class LevelRecord : public ::testing::TestWithParam<LevelRecordCase> {};

TEST_P(LevelRecord, TheAccessorFallsBackToTheLastRecord) {
    UpgradeItemConfig config;
    nlohmann::json levels = nlohmann::json::array();
    // The amount equals the record's index, so reading it back tells which record was returned.
    // The extra braces make Price a list of one row.
    for (int i = 0; i < GetParam().records; ++i)
        levels.push_back({{"Price", {{{"Name", "Wood"}, {"Amount", i}}}}});
    FromConfigJson(nlohmann::json{{"Levels", levels}}, config);

    const auto* record = UpgradeFlow::GetLevelUpgradeConfig<UpgradeLevelConfig>(config, GetParam().level);
    if (GetParam().expectedIndex < 0) {
        EXPECT_EQ(record, nullptr);
    } else {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Price()[0].Amount, GetParam().expectedIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelRecord,
                         ::testing::Values(LevelRecordCase{"inside", 3, 1, 1}, LevelRecordCase{"at_the_end", 3, 3, 2},
                                           LevelRecordCase{"far_past", 3, 9, 2}, LevelRecordCase{"empty", 0, 0, -1}),
                         [](const auto& info) { return info.param.name; });

// Asking for a derived type that the stored record does not have throws; unlike an empty list, it
// does not give null.
TEST(LevelRecordCast, ARecordOfAnotherTypeIsAnError) {
    struct RicherLevel : UpgradeLevelConfig {};
    UpgradeItemConfig config;
    FromConfigJson(nlohmann::json::parse(R"({"Levels": [{"Price": []}]})"), config);
    EXPECT_THROW(UpgradeFlow::GetLevelUpgradeConfig<RicherLevel>(config, 0), Engine::InvalidOperationException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
