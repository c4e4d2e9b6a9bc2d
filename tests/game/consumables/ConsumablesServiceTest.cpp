/*
 * Checks how the consumables ledger turns gives, withdrawals and direct changes into balances and
 * into a stream of signed changes. The ledger tests use LedgerFixture's small catalogue, so their
 * expected numbers start from its initial amounts. Tests that work on balances call NewLedger
 * first, which replaces the fixture's uninitialised ledger with an initialised one. A
 * ChangeRecorder has to be made after that call, because it subscribes to the ledger object it is
 * handed. Wood and Crystals often appear side by side because hard currency is not kept in the
 * level storage, so the pair covers both places.
 */
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/consumables/TransactionName.h"
#include "game/consumables/TransactionType.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "tests/game/consumables/LedgerFixture.h"

namespace Tarnvale::Consumables::Testing {
namespace {

const TransactionSource kPickupSource("Crate_1", TransactionType::Pickup);
const TransactionSource kUnlockSource("Sawmill", TransactionType::Unlock);

// The start value of -999 is a balance no test expects, so a read that reports success without
// writing the amount fails in the caller's comparison. EXPECT_TRUE does not end the test, so the
// value is returned even after a failed read.
int Amount(ConsumablesService& ledger, const ConsumablePersistenceId& id) {
    int amount = -999;
    EXPECT_TRUE(ledger.TryGetAmount(id, amount));
    return amount;
}

// One row of the rounding table. The expected value is amount times multiplier in single
// precision, rounded up: 3 at 1.5 is 4.5 and becomes 5.
struct MultiplierCase {
    std::string name;
    int amount;
    float multiplier;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure
// messages, so it has to stay in the namespace of the struct.
void PrintTo(const MultiplierCase& row, std::ostream* out) { *out << row.name; }

// LedgerFixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MultiplierCeiling : public LedgerFixture, public testing::WithParamInterface<MultiplierCase> {};

TEST_P(MultiplierCeiling, GiveAddsAndWithdrawSubtractsTheSinglePrecisionCeiling) {
    const auto& row = GetParam();
    auto& ledger = NewLedger();
    ChangeRecorder recorder(ledger);
    // One regular and one hard consumable, so the same rounding is checked on both kinds of
    // storage.
    for (const char* name : {"Wood", "Crystals"}) {
        const auto& id = IdOf(name);
        const int before = Amount(ledger, id);
        ASSERT_TRUE(ledger.TryGiveAmount(RewardAmountConfig{name, row.amount}, kPickupSource, row.multiplier));
        EXPECT_EQ(Amount(ledger, id), before + row.expected) << name;
        // The withdrawal must round the same way as the gift or the balance would drift. At 3
        // times 1.5, Wood goes from 3 to 8 and back to 3.
        ledger.WithdrawAmount(RewardAmountConfig{name, row.amount}, kUnlockSource, row.multiplier);
        EXPECT_EQ(Amount(ledger, id), before) << name;
    }
    // Two consumables with one gift and one withdrawal make four changes. The count holds for the
    // zero rows too, since a change of 0 is also published. The assertion guards the indexing
    // below.
    ASSERT_EQ(recorder.changes.size(), 4u);
    EXPECT_EQ(recorder.changes[0].Amount, row.expected);
    EXPECT_EQ(recorder.changes[1].Amount, -row.expected) << "a withdrawal publishes the negative amount";
}

// The rows at 1.1 and 1.2 depend on float arithmetic. The float 1.1f lies slightly above 1.1, so a
// double product with 10 would be just over 11 and round up to 12, while the float product is
// exactly 11. In the same way 5 times 1.2f must give 6 and not 7.
INSTANTIATE_TEST_SUITE_P(Rows, MultiplierCeiling,
                         testing::Values(MultiplierCase{"three_times_one_point_five", 3, 1.5f, 5},
                                         MultiplierCase{"three_times_one_point_two", 3, 1.2f, 4},
                                         MultiplierCase{"ten_times_one_point_one", 10, 1.1f, 11},
                                         MultiplierCase{"five_times_one_point_two", 5, 1.2f, 6},
                                         MultiplierCase{"seven_times_one", 7, 1.0f, 7},
                                         MultiplierCase{"zero_amount", 0, 1.5f, 0},
                                         MultiplierCase{"zero_multiplier", 4, 0.0f, 0}),
                         [](const auto& info) { return info.param.name; });

// Calls the static calculation directly, without a ledger. Converting a float outside the int
// range to int is undefined in C++, so such products have to be clamped before the conversion. NaN
// has no nearest bound to clamp to and is raised as an error instead.
TEST(MultipliedAmount, SaturatesProductsOutsideTheIntRangeAndRefusesNaN) {
    EXPECT_EQ(ConsumablesService::MultipliedAmount(INT_MAX, 2.0f), INT_MAX);
    EXPECT_EQ(ConsumablesService::MultipliedAmount(INT_MIN, 2.0f), INT_MIN);
    EXPECT_EQ(ConsumablesService::MultipliedAmount(1, std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_THROW(ConsumablesService::MultipliedAmount(1, std::numeric_limits<float>::quiet_NaN()),
                 Engine::ArgumentException);
}

TEST_F(LedgerFixture, InitCreatesEveryAmountAtItsInitialValueAndPublishesNothing) {
    // Uses the fixture's own ledger, which is not yet initialised, so the recorder is listening
    // before Init runs and would catch a published initial amount.
    ChangeRecorder recorder(*ledger);
    ledger->Init();
    EXPECT_EQ(Amount(*ledger, IdOf("Wood")), 3);
    EXPECT_EQ(Amount(*ledger, IdOf("Coins")), 20);
    EXPECT_EQ(Amount(*ledger, IdOf("Crystals")), 5);
    EXPECT_EQ(Amount(*ledger, IdOf("Kills")), 0);
    // Hard currency is read through GetObservableAmount and the level-stored Coins through
    // GetAmountProp. Both views must agree with TryGetAmount.
    EXPECT_EQ(ledger->GetObservableAmount(IdOf("Crystals"))->Value(), 5);
    EXPECT_EQ(ledger->GetAmountProp(IdOf("Coins")).Value(), 20);
    EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(LedgerFixture, BeforeInitAmountsCountAsZero) {
    // Starting from -1 shows that a failed read still writes 0 to the output. The id is in the
    // catalogue, so the call returns false; an unknown id throws instead.
    int amount = -1;
    EXPECT_FALSE(ledger->TryGetAmount(IdOf("Wood"), amount));
    EXPECT_EQ(amount, 0);
    EXPECT_TRUE(ledger->HasEnoughAmount("Wood", 0));
    EXPECT_FALSE(ledger->HasEnoughAmount("Wood", 1));
    EXPECT_FALSE(ledger->HasEnoughAmount(IdOf("Crystals"), 1));
}

// A price list and whether a fresh ledger covers it. Since the list is checked against initial
// amounts, a change to the test catalogue changes the right answers here.
struct EnoughCase {
    std::string name;
    std::vector<RewardAmountConfig> price;
    bool expected;
};

void PrintTo(const EnoughCase& row, std::ostream* out) { *out << row.name; }

class HasEnoughAmountForAList : public LedgerFixture, public testing::WithParamInterface<EnoughCase> {};

TEST_P(HasEnoughAmountForAList, EveryRowMustBeCovered) {
    auto& ledger = NewLedger(); // Wood 3, Coins 20, Crystals 5
    EXPECT_EQ(ledger.HasEnoughAmount(GetParam().price), GetParam().expected);
}

// The comparison is inclusive: 3 Wood and 20 Coins cover a price of exactly that. With 21 Coins
// the whole list fails although the Wood row is covered. An empty list has no row that can fail,
// so it is affordable.
INSTANTIATE_TEST_SUITE_P(
    Rows, HasEnoughAmountForAList,
    testing::Values(EnoughCase{"empty_list", {}, true},
                    EnoughCase{"exactly_the_balance", {{"Wood", 3}, {"Coins", 20}}, true},
                    EnoughCase{"one_row_short", {{"Wood", 3}, {"Coins", 21}}, false},
                    EnoughCase{"hard_currency_covered", {{"Crystals", 5}}, true},
                    EnoughCase{"hard_currency_short", {{"Crystals", 6}}, false},
                    EnoughCase{"zero_of_an_empty_stock", {{"Kills", 0}}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(LedgerFixture, TheChangeStreamCarriesIdSignedAmountAndSourceToEverySubscriberOnce) {
    auto& ledger = NewLedger();
    ChangeRecorder first(ledger);
    ChangeRecorder second(ledger);
    const TransactionSource shop(TransactionName::HardShop, TransactionType::IAP);

    // ChangeAmount returns the balance after the change and not the change itself: 20 + 7 is 27, 5
    // - 2 is 3, and Wood stays at 3.
    EXPECT_EQ(ledger.ChangeAmount("Coins", 7, kPickupSource), 27);
    EXPECT_EQ(ledger.ChangeAmount(IdOf("Crystals"), -2, shop), 3);
    EXPECT_EQ(ledger.ChangeAmount("Wood", 0, kUnlockSource), 3);

    for (const auto* recorder : {&first, &second}) {
        ASSERT_EQ(recorder->changes.size(), 3u);
        EXPECT_TRUE(recorder->changes[0].Id.Equals(IdOf("Coins")));
        EXPECT_EQ(recorder->changes[0].Amount, 7);
        EXPECT_EQ(recorder->changes[0].Source, kPickupSource);
        EXPECT_TRUE(recorder->changes[1].Id.Equals(IdOf("Crystals")));
        EXPECT_EQ(recorder->changes[1].Amount, -2);
        EXPECT_EQ(recorder->changes[1].Source.Name(), "HardShop");
        EXPECT_EQ(recorder->changes[1].Source.Type(), "IAP");
        EXPECT_EQ(recorder->changes[2].Amount, 0) << "a change of 0 is published like any other";
    }
}

TEST_F(LedgerFixture, ViewsSeeEveryChange) {
    auto& ledger = NewLedger();
    // The reference is taken before the changes and read after them, so it must be the live amount
    // and not a snapshot.
    const auto& coins = ledger.GetAmountProp(IdOf("Coins"));
    std::vector<int> hardValues;
    auto subscription = ledger.GetObservableAmount(IdOf("Crystals"))->OnValueChangeAsObservable().Subscribe(
        [&hardValues](const int& value) { hardValues.push_back(value); });
    ledger.ChangeAmount("Coins", -5, kUnlockSource);
    ledger.ChangeAmount("Crystals", 10, kPickupSource);
    EXPECT_EQ(coins.Value(), 15);
    // The subscription does not replay the current value: the list holds 15 alone, without the 5
    // from before the change.
    EXPECT_EQ(hardValues, std::vector<int>{15});
    // The ledger belongs to the fixture and outlives this body, while the callback writes to a
    // local vector, so the subscription ends here.
    subscription->Dispose();
}

TEST_F(LedgerFixture, AmountsSaturateInsteadOfWrapping) {
    auto& ledger = NewLedger();
    ChangeRecorder recorder(ledger);
    // A plain int sum of 3 and INT_MAX would overflow, which is undefined in C++. The balance
    // stops at the upper bound instead.
    EXPECT_EQ(ledger.ChangeAmount("Wood", INT_MAX, kPickupSource), INT_MAX);
    EXPECT_EQ(ledger.ChangeAmount("Crystals", INT_MAX, kPickupSource), INT_MAX);
    EXPECT_EQ(ledger.ChangeAmount("Crystals", 1, kPickupSource), INT_MAX);
    ledger.WithdrawAmount("Kills", INT_MIN, kUnlockSource, 1.0f); // withdrawing the smallest int adds the largest
    EXPECT_EQ(Amount(ledger, IdOf("Kills")), INT_MAX);
    // The first call still fits, giving INT_MIN + 20. The second would go below the range and
    // stops at INT_MIN.
    ledger.ChangeAmount("Coins", INT_MIN, kUnlockSource);
    EXPECT_EQ(ledger.ChangeAmount("Coins", INT_MIN, kUnlockSource), INT_MIN);
    ASSERT_GE(recorder.changes.size(), 3u);
    // Crystals started at 5, so only INT_MAX - 5 of the requested INT_MAX could be applied. Index
    // 0 is the Wood change.
    EXPECT_EQ(recorder.changes[1].Amount, INT_MAX - 5);
    EXPECT_EQ(recorder.changes[2].Amount, 0) << "the published change is what was applied";
}

TEST_F(LedgerFixture, WithdrawingMoreThanTheBalanceLeavesANegativeAmount) {
    auto& ledger = NewLedger();
    // WithdrawAmount does not check the balance: 3 - 10 leaves -7. A caller that must not overdraw
    // has to ask HasEnoughAmount first. A negative balance does not even cover a price of 0.
    ledger.WithdrawAmount("Wood", 10, kUnlockSource, 1.0f);
    EXPECT_EQ(Amount(ledger, IdOf("Wood")), -7);
    EXPECT_FALSE(ledger.HasEnoughAmount("Wood", 0));
}

// Gives and Contains answer false for an id or name outside the catalogue, while withdrawing,
// changing and querying an amount throw. A caller unsure of a name can ask Contains first.
TEST_F(LedgerFixture, UnknownConsumablesAreRefusedOrFail) {
    auto& ledger = NewLedger();
    ChangeRecorder recorder(ledger);
    const auto stranger = ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid());
    EXPECT_FALSE(ledger.TryGiveAmount("Gold", 5, kPickupSource, 1.0f));
    EXPECT_FALSE(ledger.TryGiveAmount(*stranger, 5, kPickupSource, 1.0f));
    EXPECT_FALSE(ledger.Contains("Gold"));
    EXPECT_FALSE(ledger.Contains(*stranger));
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_THROW(ledger.WithdrawAmount("Gold", 1, kUnlockSource, 1.0f), Engine::KeyNotFoundException);
    EXPECT_THROW(ledger.ChangeAmount(*stranger, 1, kUnlockSource), Engine::KeyNotFoundException);
    EXPECT_THROW(ledger.HasEnoughAmount("Gold", 1), Engine::KeyNotFoundException);
    int amount = 0;
    EXPECT_THROW(ledger.TryGetAmount(*stranger, amount), Engine::KeyNotFoundException);
}

TEST_F(LedgerFixture, GiveAndWithdrawListsGoRowByRowAndSkipUnknownGifts) {
    auto& ledger = NewLedger();
    ChangeRecorder recorder(ledger);
    // Gold is not in the catalogue. Its row is skipped without stopping the list, so the Card row
    // after it is still applied.
    ledger.TryGiveAmount(std::vector<RewardAmountConfig>{{"Wood", 2}, {"Gold", 9}, {"Card", 1}}, kPickupSource, 1.0f);
    EXPECT_EQ(Amount(ledger, IdOf("Wood")), 5);
    EXPECT_EQ(Amount(ledger, IdOf("Card")), 1);
    ledger.WithdrawAmount(std::vector<RewardAmountConfig>{{"Wood", 1}, {"Card", 1}}, kUnlockSource, 1.0f);
    // Two gifts and two withdrawals: the skipped Gold row publishes nothing. Indexes 2 and 3 are
    // the withdrawals, in list order.
    ASSERT_EQ(recorder.changes.size(), 4u);
    EXPECT_TRUE(recorder.changes[2].Id.Equals(IdOf("Wood")));
    EXPECT_TRUE(recorder.changes[3].Id.Equals(IdOf("Card")));
}

TEST_F(LedgerFixture, TheReactiveAmountOfHardCurrencyIsNotInTheLevelStorage) {
    auto& ledger = NewLedger();
    try {
        ledger.GetAmountProp(IdOf("Crystals"));
        // Without this the test would pass when nothing is thrown. FAIL records the failure and
        // returns, so it does not end up in the catch below.
        FAIL();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No ConsumableAmountPersistentComponent component found with id " + IdOf("Crystals").GetGuid().ToString());
    }
}

} // namespace
} // namespace Tarnvale::Consumables::Testing
