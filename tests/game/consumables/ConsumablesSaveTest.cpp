/*
 * Checks that consumable amounts survive a save and a reload, and which file they land in. A test
 * changes amounts through a ledger, closes the storages so that the files are complete, opens them
 * again and reads through a new ledger. Crystals, the hard currency, are enciphered in the shared
 * file and keep their amount across levels, while Wood and Coins belong to the current level. Some
 * tests write or damage a file by hand between closing and opening.
 */
#include <array>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Shell.h"
#include "game/consumables/TransactionType.h"
#include "tests/game/consumables/LedgerFixture.h"

namespace Tarnvale::Consumables::Testing {
using Tarnvale::Testing::HexOf;
using Tarnvale::Testing::Shell;

namespace {

const TransactionSource kPickup("Crate_1", TransactionType::Pickup);
const TransactionSource kUnlock("Sawmill", TransactionType::Unlock);

int Amount(ConsumablesService& ledger, const std::string& name) {
    // Amounts below zero are valid here, such as -3 or -5, so the marker for a failed look-up lies
    // far from what the tests expect.
    int amount = -999;
    EXPECT_TRUE(ledger.TryGetAmount(*ledger.Data().GetData(name)->Id(), amount));
    return amount;
}

/// The saved members ("C") of the component named `component` on the object of `id`; null when absent.
nlohmann::json SavedMembers(const std::string& fileText, const ConsumablePersistenceId& id, const std::string& component) {
    // With exceptions off, unreadable text gives a discarded value that is no array, so the caller
    // gets null and a failed check instead of a parse error.
    const auto objects = nlohmann::json::parse(fileText, nullptr, false);
    if (!objects.is_array())
        return nullptr;
    for (const auto& object : objects)
        if (object.value("I", "") == id.GetGuid().ToString())
            for (const auto& entry : object.value("C", nlohmann::json::array()))
                if (entry.value("N", "") == component)
                    return entry["C"];
    return nullptr;
}

struct SpentCase {
    std::string name;
    const char* consumable;
    int withdraw;
    int expected;
};

// gtest finds this by argument-dependent look-up, so it must stay in the struct's namespace.
// Without it a failure would print the row's raw bytes.
void PrintTo(const SpentCase& row, std::ostream* out) { *out << row.name; }

class SpentAmountSurvivesAReload : public LedgerFixture, public testing::WithParamInterface<SpentCase> {};

TEST_P(SpentAmountSurvivesAReload, ItDoesNotComeBackAtItsInitialAmount) {
    const auto& row = GetParam();
    // A withdrawal may exceed the stock: 5 Crystals less 8 leave -3. A reload that took zero or
    // less for "nothing saved" would bring back 5.
    NewLedger().WithdrawAmount(row.consumable, row.withdraw, kUnlock, 1.0f);
    CloseStorages();

    OpenStorages();
    EXPECT_EQ(Amount(NewLedger(), row.consumable), row.expected);
}

// Hard currency lives in the shared storage, the others in the level's.
INSTANTIATE_TEST_SUITE_P(Rows, SpentAmountSurvivesAReload,
                         testing::Values(SpentCase{"hard_spent_to_zero", "Crystals", 5, 0},
                                         SpentCase{"hard_overdrawn", "Crystals", 8, -3},
                                         SpentCase{"regular_spent_to_zero", "Wood", 3, 0},
                                         SpentCase{"soft_overdrawn", "Coins", 25, -5}),
                         [](const auto& info) { return info.param.name; });

struct SavedLevelCase {
    std::string name;
    int saved;
};

void PrintTo(const SavedLevelCase& row, std::ostream* out) { *out << row.name; }

class SavedLevelAmountIsKept : public LedgerFixture, public testing::WithParamInterface<SavedLevelCase> {};

TEST_P(SavedLevelAmountIsKept, InitKeepsASavedAmountWhateverItsValue) {
    // The path is asked for while the storage is still open.
    const auto path = levelStorage->MainFilePath(Persistence::PersistenceType::Consumable);
    CloseStorages();
    // Writes a whole level file with one record for Wood; a saved 9 ends in "C":{"V":9}}]}]. The
    // stream closes with the statement, before the storages open again.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << R"([{"I":")" << IdOf("Wood").GetGuid().ToString() << R"(","P":3,"C":[{"N":"ConsumableAmount","C":{"V":)"
        << GetParam().saved << "}}]}]";

    OpenStorages();
    auto& ledger = NewLedger();
    EXPECT_EQ(Amount(ledger, "Wood"), GetParam().saved) << "Wood starts at 3 only when nothing is saved";
    // Coins has no record in the file written above, so it gets its initial amount.
    EXPECT_EQ(Amount(ledger, "Coins"), 20);
}

INSTANTIATE_TEST_SUITE_P(Rows, SavedLevelAmountIsKept,
                         testing::Values(SavedLevelCase{"zero", 0}, SavedLevelCase{"negative", -4},
                                         SavedLevelCase{"positive", 9}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LedgerFixture, EarnedAmountsSurviveAReload) {
    auto& ledger = NewLedger();
    ledger.TryGiveAmount("Wood", 4, kPickup, 1.0f);
    ledger.TryGiveAmount("Crystals", 7, kPickup, 1.0f);
    CloseStorages();

    OpenStorages();
    // Reads go through a new ledger, because the first one worked on storages that are now closed.
    // Wood is 3 + 4, Crystals 5 + 7, and Coins was not touched.
    auto& reloaded = NewLedger();
    EXPECT_EQ(Amount(reloaded, "Wood"), 7);
    EXPECT_EQ(Amount(reloaded, "Crystals"), 12);
    EXPECT_EQ(Amount(reloaded, "Coins"), 20);
}

TEST_F(LedgerFixture, HardCurrencyIsEncipheredInTheSharedFileAndNowhereElse) {
    NewLedger().ChangeAmount("Crystals", 37, kPickup); // 5 + 37
    CloseStorages();
    OpenStorages();
    const auto& crystals = IdOf("Crystals");

    const auto members = SavedMembers(SharedConsumableFile(), crystals, "ObservableValue");
    ASSERT_TRUE(members.is_object()) << SharedConsumableFile();
    ASSERT_TRUE(members["V"].is_string());
    const std::string text = members["V"].get<std::string>();
    // Two digits padded to one 16-byte AES block become 24 base64 characters.
    EXPECT_EQ(text.size(), 24u);
    EXPECT_EQ(text.find("42"), std::string::npos);
    // Each amount must be missing from the other storage's file: Crystals from the level's, Wood
    // from the shared one.
    EXPECT_TRUE(SavedMembers(LevelConsumableFile(), crystals, "ConsumableAmount").is_null());
    EXPECT_TRUE(SavedMembers(SharedConsumableFile(), IdOf("Wood"), "ConsumableAmount").is_null());

    // The checks above have already run by now; just the cross-check with an independent tool is
    // skipped.
    if (!Shell("command -v openssl >/dev/null 2>&1 && echo ok"))
        GTEST_SKIP() << "openssl command line not installed";
    // The text is base64, which has no single quote, so it can stand between quotes in the shell.
    // -a -A reads it as one line, and -K takes the key in hex.
    const auto plain = Shell("printf '%s' '" + text + "' | openssl enc -d -aes-256-cbc -a -A -K " + HexOf(kTestKey) +
                             " -iv 00000000000000000000000000000000");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, "42");
}

struct DamagedHardCase {
    std::string name;
    // The saved "V" of Crystals, as JSON text ("" for a record without it).
    std::string value;
};

void PrintTo(const DamagedHardCase& row, std::ostream* out) { *out << row.name; }

class DamagedHardAmount : public LedgerFixture, public testing::WithParamInterface<DamagedHardCase> {};

// The fixture's storages read without a cipher, as a storage of a tool or a test does: the ledger
// is then the one to find a record it cannot use.
TEST_P(DamagedHardAmount, StartsAgainAtTheInitialAmountAndLeavesTheOthers) {
    NewLedger().TryGiveAmount("Wood", 4, kPickup, 1.0f);
    // NewLedger also sets the fixture's ledger, so this is the ledger that has just given the
    // Wood.
    ledger->TryGiveAmount("Crystals", 7, kPickup, 1.0f);
    CloseStorages();
    const std::filesystem::path file = dir.Path() / "save_shared_Consumable.json";
    auto records = nlohmann::json::parse(ReadText(file));
    // Takes the first component of the first record, which works because Crystals is the one
    // amount this test puts in the shared file.
    auto& members = records[0]["C"][0]["C"];
    if (GetParam().value.empty())
        members.erase("V");
    else
        members["V"] = nlohmann::json::parse(GetParam().value);
    std::ofstream(file, std::ios::trunc) << records.dump();

    OpenStorages();
    auto& reloaded = NewLedger();
    // Back to the initial 5, not the saved 12, while Wood in its own file keeps 3 + 4 = 7.
    EXPECT_EQ(Amount(reloaded, "Crystals"), 5);
    EXPECT_EQ(Amount(reloaded, "Wood"), 7);
    EXPECT_EQ(reloaded.ChangeAmount("Crystals", 2, kPickup), 7);
    CloseStorages();
    OpenStorages();
    EXPECT_EQ(Amount(NewLedger(), "Crystals"), 7) << "the fresh amount is what the file holds now";
}

// Each value is parsed as JSON, so the strings carry their own quotes. The another_key row is
// proper base64 and fails at deciphering, while not_base64 fails before that; its leading 12 must
// not be read as an amount.
INSTANTIATE_TEST_SUITE_P(
    LedgerFixture, DamagedHardAmount,
    testing::Values(DamagedHardCase{"null", "null"}, DamagedHardCase{"absent", ""},
                    DamagedHardCase{"another_key", "\"" + Core::Cipher("ffeeddccbbaa99887766554433221100").EncryptInt(12) + "\""},
                    DamagedHardCase{"not_base64", R"("12 Crystals")"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LedgerFixture, ALevelSwitchKeepsHardCurrencyAndSwitchesLevelAmounts) {
    auto& first = NewLedger();
    first.ChangeAmount("Wood", 10, kPickup);    // 13 in level 1
    first.ChangeAmount("Crystals", 10, kPickup); // 15 everywhere

    // Levels count from 0, so this is level 2. The switch puts a new ledger in the fixture, so the
    // code below uses ledger and leaves first alone.
    SwitchLevel(1);
    EXPECT_EQ(Amount(*ledger, "Wood"), 3) << "level 2 starts its own stock";
    EXPECT_EQ(Amount(*ledger, "Crystals"), 15);
    ledger->ChangeAmount("Wood", -1, kUnlock);
    // Spent in level 2 but taken from the common stock: 15 - 4 = 11 is what level 1 sees below,
    // while its Wood still stands at 13.
    ledger->ChangeAmount("Crystals", -4, kUnlock);

    SwitchLevel(0);
    EXPECT_EQ(Amount(*ledger, "Wood"), 13);
    EXPECT_EQ(Amount(*ledger, "Crystals"), 11);

    SwitchLevel(1);
    // The 3 that level 2 started with, less the 1 spent there; a second visit must not start the
    // stock again.
    EXPECT_EQ(Amount(*ledger, "Wood"), 2);
}

} // namespace
} // namespace Tarnvale::Consumables::Testing
