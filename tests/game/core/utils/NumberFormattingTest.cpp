/*
 * Covers the conversion of numbers to short player-facing text and the integer arithmetic beside
 * it: suffixed abbreviations, the custom format built on them, round figures, ordinals, digit
 * counts and powers. Most checks are tables of input and expected output, run as parameterised
 * tests or plain loops. The custom formatter is tested twice, first passed in directly and then
 * registered by name with the text formatter, which is shared state and has to be undone
 * afterwards.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/TextFormat.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "game/core/utils/numbers/AcronymedPrintCustomFormatter.h"
#include "game/core/utils/numbers/IntMath.h"
#include "game/core/utils/numbers/OrdinalNumbersPrint.h"
#include "game/core/utils/numbers/PrettyRounding.h"

using namespace Tarnvale::Utils;
using Engine::FormatArg;

namespace {

struct IntToText {
    std::string name;
    int value;
    std::string expected;
    // GoogleTest finds this by argument-dependent lookup and prints the row name in a failure, not
    // the raw bytes of the struct. The other row types here do the same.
    friend void PrintTo(const IntToText& c, std::ostream* os) { *os << c.name; }
};

class AcronymedPrintTable : public testing::TestWithParam<IntToText> {};

TEST_P(AcronymedPrintTable, TruncatesToThreeDigitsWithSuffix) {
    EXPECT_EQ(AcronymedPrint::ToString(GetParam().value), GetParam().expected);
}

// Digits past the third are cut: 1999 is 1.999 thousand and prints 1.99k, and 1005 prints 1k
// because trailing zeros go too. There is no suffix above m, so a billion is 1000m and its
// mantissa turns to 1E+03. That form does round: 2147.48m prints as 2.15E+03m. Negative numbers
// never get a suffix, so -1234 prints as -1.23E+03.
INSTANTIATE_TEST_SUITE_P(
    Table, AcronymedPrintTable,
    testing::Values(IntToText{"zero", 0, "0"}, IntToText{"seven", 7, "7"}, IntToText{"largest_unit", 999, "999"},
                    IntToText{"one_thousand", 1000, "1k"}, IntToText{"truncates_not_rounds", 1005, "1k"},
                    IntToText{"two_decimals", 1050, "1.05k"}, IntToText{"truncates_nines", 1999, "1.99k"},
                    IntToText{"one_decimal", 12345, "12.3k"}, IntToText{"tens_of_thousands_top", 99999, "99.9k"},
                    IntToText{"hundreds_of_thousands", 123456, "123k"}, IntToText{"largest_thousands", 999999, "999k"},
                    IntToText{"one_million", 1000000, "1m"}, IntToText{"millions", 1234567, "1.23m"},
                    IntToText{"tens_of_millions", 12345678, "12.3m"}, IntToText{"largest_millions", 999999999, "999m"},
                    IntToText{"billion_keeps_m", 1000000000, "1E+03m"},
                    IntToText{"int_max_rounds_mantissa", std::numeric_limits<int>::max(), "2.15E+03m"},
                    IntToText{"negative_short", -999, "-999"}, IntToText{"negative_never_suffixed", -1234, "-1.23E+03"},
                    IntToText{"int_min", std::numeric_limits<int>::min(), "-2.15E+09"}),
    [](const auto& info) { return info.param.name; });

struct AcrCase {
    std::string name;
    std::string format;
    FormatArg arg;
    std::string expected;
    friend void PrintTo(const AcrCase& c, std::ostream* os) { *os << c.name; }
};

class AcronymedFormatterTable : public testing::TestWithParam<AcrCase> {};

TEST_P(AcronymedFormatterTable, FormatsThroughTheSharedInstance) {
    const AcrCase& c = GetParam();
    // The formatter is passed in directly here, so these rows do not depend on any registration.
    EXPECT_EQ(Engine::TextFormat::FormatWith(*AcronymedPrintCustomFormatter::Instance(), c.format, c.arg), c.expected);
}

// Floating-point input is first rounded to an int, halves to even: 2.5 gives 2 and 3.5 gives 4.
// Hence 1499.6 becomes 1500 and prints 1.5k, where truncation would print 1.49k. Values beyond int
// are clamped, so 1e12 prints like the largest int. Null gives empty text, and formats other than
// the exact upper-case ACR get the standard treatment.
INSTANTIATE_TEST_SUITE_P(
    Table, AcronymedFormatterTable,
    testing::Values(AcrCase{"int", "{0:ACR}", 12345, "12.3k"}, AcrCase{"toast_label", "+{0:ACR}", 1050, "+1.05k"},
                    AcrCase{"float_half_to_even_down", "{0:ACR}", 2.5f, "2"},
                    AcrCase{"double_half_to_even_up", "{0:ACR}", 3.5, "4"},
                    AcrCase{"negative_half_to_even", "{0:ACR}", -2.5, "-2"},
                    AcrCase{"double_thousands", "{0:ACR}", 1499.6, "1.5k"},
                    AcrCase{"double_beyond_int_is_clamped", "{0:ACR}", 1e12, "2.15E+03m"},
                    AcrCase{"null_is_empty", "[{0:ACR}]", nullptr, "[]"},
                    AcrCase{"null_without_format_is_empty", "[{0}]", nullptr, "[]"},
                    AcrCase{"other_format_falls_back", "{0:N0}", 12345, "12,345"},
                    AcrCase{"no_format_falls_back", "{0}", 12345, "12345"},
                    AcrCase{"case_matters", "{0:acr}", "x", "x"},
                    AcrCase{"string_with_other_format", "{0:F2}", "text", "text"}),
    [](const auto& info) { return info.param.name; });

struct WrongTypeCase {
    std::string name;
    FormatArg arg;
    std::string message;
    friend void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }
};

class AcronymedFormatterWrongType : public testing::TestWithParam<WrongTypeCase> {};

TEST_P(AcronymedFormatterWrongType, FailsNamingTheArgument) {
    // Caught by hand, not with EXPECT_THROW, so that the whole message can be compared. FAIL
    // leaves the test when nothing is thrown.
    try {
        Engine::TextFormat::FormatWith(*AcronymedPrintCustomFormatter::Instance(), "{0:ACR}", GetParam().arg);
        FAIL() << "no exception";
    } catch (const Engine::FormatException& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AcronymedFormatterWrongType,
    testing::Values(WrongTypeCase{"string", "abc", "Argument abc must be of (int/float/double) type."},
                    WrongTypeCase{"long", 5L, "Argument 5 must be of (int/float/double) type."}),
    [](const auto& info) { return info.param.name; });

TEST(AcronymedFormatterRegistration, RegisteredAcrServesLabelsAndLeavesOtherItemsStandard) {
    // Registration goes through static functions and would outlast this test, so it is removed at
    // the end. The checks in between are EXPECTs, which carry on after a failure and so still
    // reach the removal.
    Engine::TextFormat::RegisterFormatter(AcronymedPrintCustomFormatter::FormatName,
                                          AcronymedPrintCustomFormatter::Instance());
    // Only the item with the registered name is abbreviated; the same number under N0 keeps its
    // standard grouping.
    EXPECT_EQ(Engine::TextFormat::Format("+{0:ACR} of {1:N0}", 1234567, 1234567), "+1.23m of 1,234,567");
    EXPECT_THROW(Engine::TextFormat::Format("{0:ACR}", "abc"), Engine::FormatException);
    Engine::TextFormat::UnregisterFormatter(AcronymedPrintCustomFormatter::FormatName);
}

struct IntToInt {
    std::string name;
    int source;
    int expected;
    friend void PrintTo(const IntToInt& c, std::ostream* os) { *os << c.name; }
};

class PrettyRoundingTable : public testing::TestWithParam<IntToInt> {};

TEST_P(PrettyRoundingTable, TruncatesToRoundFigures) {
    EXPECT_EQ(PrettyRounding::Round(GetParam().source), GetParam().expected);
}

// How many leading digits survive depends on the length: one of two digits, two of three or four,
// three of five or six, two of seven, three of eight or nine, two of ten. The rest become zeros
// and nothing is rounded up, so 1999 gives 1900. Single digits and negative numbers pass
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, PrettyRoundingTable,
    testing::Values(IntToInt{"single_digit", 9, 9}, IntToInt{"negative", -50, -50}, IntToInt{"two_digits", 15, 10},
                    IntToInt{"three_digits", 999, 990}, IntToInt{"four_digits", 1234, 1200},
                    IntToInt{"four_digits_never_up", 1999, 1900}, IntToInt{"four_nines", 9999, 9900},
                    IntToInt{"five_digits", 12345, 12300}, IntToInt{"six_digits", 123456, 123000},
                    IntToInt{"seven_digits", 1234567, 1200000}, IntToInt{"eight_digits", 12345678, 12300000},
                    IntToInt{"nine_digits", 123456789, 123000000},
                    IntToInt{"ten_digits", std::numeric_limits<int>::max(), 2100000000}),
    [](const auto& info) { return info.param.name; });

TEST(OrdinalNumbersPrint, SuffixesFollowEnglishRules) {
    // Numbers ending in 11, 12 or 13 take "th" whatever their last digit, hence 111th but 101st.
    // Zero and negative numbers get no suffix.
    const std::vector<std::pair<int, std::string>> table{
        {0, "0"},       {-3, "-3"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},
        {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},     {23, "23rd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {113, "113th"}, {1002, "1002nd"},
    };
    for (const auto& [num, expected] : table)
        EXPECT_EQ(OrdinalNumbersPrint::ToOrdinal(num), expected) << num;
}

TEST(IntMath, DigitsCountIsAtLeastOneAndOneForNegatives) {
    // Zero counts as one digit. Negative numbers also report 1 whatever their length, so callers
    // must not rely on the count for them.
    const std::vector<std::pair<int, int>> table{
        {0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}, {std::numeric_limits<int>::max(), 10}, {-12345, 1}};
    for (const auto& [value, expected] : table)
        EXPECT_EQ(IntMath::GetDigitsCount(value), expected) << value;
}

TEST(IntMath, PowSquaresAndWrapsOnOverflow) {
    EXPECT_EQ(IntMath::Pow(7, 0), 1);
    // 10^9 is the largest power of ten that fits an int.
    EXPECT_EQ(IntMath::Pow(10, 9), 1000000000);
    EXPECT_EQ(IntMath::Pow(-2, 3), -8);
    // 2^31 is one more than the largest int and wraps to the smallest. As signed overflow is
    // undefined in C++, the multiplication has to wrap by other means.
    EXPECT_EQ(IntMath::Pow(2, 31), std::numeric_limits<int>::min());
    EXPECT_EQ(IntMath::Pow(10, 10), 1410065408); // 10^10 mod 2^32
}

} // namespace
