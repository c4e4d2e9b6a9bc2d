/*
 * Checks three fixed rules of the reward code screen, each with its own table of cases.
 * ExtractRewards turns a redeem payload into reward rows, MapServiceException turns a service
 * failure into an error kind, and RewardCodeErrorDescriptor::Create turns a kind into the texts
 * for the player. They are called directly as static functions, so no screen or service is built,
 * and the cases share no state.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/ads/RewardCodeScreen.h"
#include "game/presentation/ads/RewardCodeScreenPresenter.h"
#include "game/services/rewardcodes/RewardCodeRecords.h"
#include "game/services/rewardcodes/RewardCodeServiceException.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Ui::Ads {
namespace {

using Kind = RewardCodeErrorKind;
using Rows = std::vector<std::pair<std::string, int>>;

struct PayloadCase {
    // Also used as the suffix of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores.
    std::string name;
    std::string payload; ///< JSON text; empty: no payload at all
    Rows rewards;
    // Compared in both directions: a case that leaves this false fails if a warning is logged.
    bool parseWarning = false;
};

// GoogleTest finds this by the type's namespace and prints the case name on failure, where it
// would otherwise dump the object's bytes.
std::ostream& operator<<(std::ostream& os, const PayloadCase& c) { return os << c.name; }

class RewardCodePayloads : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(RewardCodePayloads, GiveTheRowsThePayloadNames) {
    const PayloadCase& c = GetParam();
    Services::RewardCodes::RedeemRewardCodeResult result;
    // The JSON parser throws on empty text, so the case without a payload leaves the field as it
    // was constructed.
    if (!c.payload.empty())
        result.Payload = nlohmann::ordered_json::parse(c.payload);
    // Must exist before ExtractRewards runs, or the warning would be missed.
    Testing::LogCapture log;
    Rows got;
    for (const auto& reward : RewardCodeScreenPresenter::ExtractRewards(result))
        got.emplace_back(reward.Name, reward.Amount);
    EXPECT_EQ(got, c.rewards);
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "Failed to parse reward payload: "), c.parseWarning);
}

// An amount below one is raised to one, so 0 and -4 both give 1. An entry without an amount takes
// the top-level one, as Wood takes 7. A nested "reward" object replaces everything around it: Wood
// 9 and the Stone entry vanish and Coins 300 remains. That step is taken once, so a reward inside
// a reward gives nothing. A malformed amount or a payload that is no object gives no rows and a
// warning, while an empty object gives no rows silently.
INSTANTIATE_TEST_SUITE_P(
    Payloads, RewardCodePayloads,
    ::testing::Values(
        PayloadCase{"top_level_name_and_amount", R"({"name": "Crystals", "amount": 50})", {{"Crystals", 50}}},
        PayloadCase{"top_level_name_without_amount_gives_one", R"({"name": "Coins"})", {{"Coins", 1}}},
        PayloadCase{"zero_and_below_give_one", R"({"consumables": [{"name": "Wood", "amount": 0}, {"name": "Stone", "amount": -4}]})",
                    {{"Wood", 1}, {"Stone", 1}}},
        PayloadCase{"entry_without_name_takes_the_top_level_name_and_amount",
                    R"({"name": "Coins", "amount": 7, "consumables": [{"amount": 3}, {"name": "Wood"}]})", {{"Coins", 3}, {"Wood", 7}}},
        PayloadCase{"blank_entry_names_give_nothing_even_with_a_top_level_name",
                    R"({"name": "Coins", "amount": 5, "consumables": [{"name": "  ", "amount": 2}, {"amount": 1}]})", {}},
        PayloadCase{"blank_entry_names_without_a_top_level_name", R"({"consumables": [{"name": ""}]})", {}},
        PayloadCase{"nested_reward_replaces_the_top_level",
                    R"({"name": "Wood", "amount": 9, "consumables": [{"name": "Stone"}], "reward": {"name": "Coins", "amount": 300}})",
                    {{"Coins", 300}}},
        PayloadCase{"only_one_level_is_followed", R"({"reward": {"reward": {"name": "Coins", "amount": 2}}})", {}},
        PayloadCase{"amount_that_is_not_an_integer", R"({"name": "Coins", "amount": "many"})", {}, true},
        PayloadCase{"payload_that_is_not_an_object", R"([1, 2])", {}, true},
        PayloadCase{"no_payload", "", {}},
        PayloadCase{"empty_object", "{}", {}}),
    [](const auto& info) { return info.param.name; });

struct MappingCase {
    std::string name;
    int status;
    std::string message;
    Kind kind;
};

std::ostream& operator<<(std::ostream& os, const MappingCase& c) { return os << c.name; }

class RewardCodeFailureMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RewardCodeFailureMapping, MapsStatusThenWords) {
    const MappingCase& c = GetParam();
    const Services::RewardCodes::RewardCodeServiceException failure(c.message, std::nullopt, c.status);
    EXPECT_EQ(RewardCodeScreenPresenter::MapServiceException(&failure), c.kind);
}

// The order of the checks is what matters. Status 14 gives Network even though its message says
// "code already used", so a recognised status settles the kind before the words are read. Statuses
// 7, 16 and -1 fall through to the message. There, "used" is tested before "invalid", so "invalid:
// already used" gives CodeAlreadyUsed, and capitals make no difference. A blank or unrecognised
// message ends as Unknown.
INSTANTIATE_TEST_SUITE_P(
    Failures, RewardCodeFailureMapping,
    ::testing::Values(MappingCase{"status_0_is_network", 0, "Failed to parse Cloud Function response", Kind::Network},
                      MappingCase{"status_14_is_network_whatever_it_says", 14, "code already used", Kind::Network},
                      MappingCase{"status_3_is_invalid", 3, "", Kind::InvalidCode},
                      MappingCase{"status_5_is_invalid", 5, "gone", Kind::InvalidCode},
                      MappingCase{"status_6_is_used", 6, "", Kind::CodeAlreadyUsed},
                      MappingCase{"status_9_is_used", 9, "", Kind::CodeAlreadyUsed},
                      MappingCase{"used_in_capitals", 7, "CODE USED", Kind::CodeAlreadyUsed},
                      MappingCase{"used_wins_over_invalid", 7, "invalid: already used", Kind::CodeAlreadyUsed},
                      MappingCase{"not_found", 7, "Code not found", Kind::InvalidCode},
                      MappingCase{"unavailable", 16, "Backend unavailable", Kind::Network},
                      MappingCase{"negative_status_reads_words", -1, "no internet", Kind::Network},
                      MappingCase{"anything_else", 7, "permission denied", Kind::Unknown},
                      MappingCase{"blank_message", 7, "   ", Kind::Unknown}),
    [](const auto& info) { return info.param.name; });

// Kept out of the table because each case there builds an exception, and here there is none. The
// shared suite name does not clash, since the table's tests run under the "Failures/" prefix.
TEST(RewardCodeFailureMapping, NoFailureIsUnknown) {
    EXPECT_EQ(RewardCodeScreenPresenter::MapServiceException(nullptr), Kind::Unknown);
}

struct DescriptorCase {
    std::string name;
    Kind kind;
    RewardCodeErrorDescriptor texts;
};

std::ostream& operator<<(std::ostream& os, const DescriptorCase& c) { return os << c.name; }

class RewardCodeDescriptors : public ::testing::TestWithParam<DescriptorCase> {};

// The texts are compared exactly, so a change of wording in Create needs the same change in the
// table below.
TEST_P(RewardCodeDescriptors, HoldTheBuiltInEnglish) {
    const auto texts = RewardCodeErrorDescriptor::Create(GetParam().kind);
    EXPECT_EQ(texts.Title, GetParam().texts.Title);
    EXPECT_EQ(texts.Message, GetParam().texts.Message);
    EXPECT_EQ(texts.ActionText, GetParam().texts.ActionText);
}

// The last case casts 42, a number no listed kind is expected to have, and must get the same texts
// as Unknown instead of empty ones.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RewardCodeDescriptors,
    ::testing::Values(
        DescriptorCase{"invalid", Kind::InvalidCode,
                       {"Code Not Found", "Double-check the code and make sure you entered it correctly.", "Try Again"}},
        DescriptorCase{"used", Kind::CodeAlreadyUsed,
                       {"Code Already Used", "Looks like this reward code was already redeemed. Try a different one.", "OK"}},
        DescriptorCase{"network", Kind::Network,
                       {"Connection Issue",
                        "We couldn't reach the reward servers. Check your internet connection and try again.", "Retry"}},
        DescriptorCase{"unavailable", Kind::ServiceUnavailable,
                       {"Reward Codes Unavailable", "This feature is temporarily offline. Please try again later.", "OK"}},
        DescriptorCase{"unknown", Kind::Unknown,
                       {"Something Went Wrong", "We couldn't redeem that code. Please try again in a moment.", "OK"}},
        DescriptorCase{"out_of_range", static_cast<Kind>(42),
                       {"Something Went Wrong", "We couldn't redeem that code. Please try again in a moment.", "OK"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Ui::Ads
