/*
 * Pins down the text that numbers get from short format strings such as "F2", "N0" or "G3",
 * independent of the machine's culture. One table pairs integers, floats, doubles and scaled
 * decimals with their exact text; a second lists formats that must be refused with a message
 * naming the problem. FormatCase picks the right formatting function from the type stored in a
 * case, so the literal's type in a row matters as much as its value.
 */
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/NumberText.h"

using Engine::NumberText;

namespace {

// Stands for unscaled / 10^fractionDigits, so {1234, 3} is 1.234 and {-1, 3} is -0.001.
struct DecimalValue {
    long long unscaled;
    int fractionDigits;
};

struct NumberCase {
    std::string name;
    // The literal's suffix chooses the alternative: 0.1f is tested as a float and 0.1 as a double,
    // which have different limits for scientific notation.
    std::variant<long long, float, double, DecimalValue> value;
    std::string format;
    std::string expected;
    // Found by GoogleTest through the argument's type, so a failure prints the case name, not the
    // bytes of the struct.
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
};

// A decimal goes to FormatDecimal as two numbers; the rest go to the Format overload for their
// type. The branch must be "if constexpr", because v.unscaled would not compile for a plain
// number.
std::string FormatCase(const NumberCase& c) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, DecimalValue>)
                return NumberText::FormatDecimal(v.unscaled, v.fractionDigits, c.format);
            else
                return NumberText::Format(v, c.format);
        },
        c.value);
}

class NumberFormats : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormats, GiveTheCultureFreeText) { EXPECT_EQ(FormatCase(GetParam()), GetParam().expected); }

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Ties round away from zero, judged on the exact binary value: 0.125 is a true tie and gives 0.13,
// while 2.675 is stored slightly below its tie and gives 2.67. Without a format, doubles turn
// scientific at 1E+15 and floats at 1E+07. A double that rounds to zero keeps its minus sign,
// "-0.00", but a decimal loses it. A negative percentage has a space before the sign, "-12.5 %",
// and a positive one has none.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormats,
    testing::Values(
        NumberCase{"int_zero", 0LL, "", "0"}, NumberCase{"int_negative", -12345LL, "", "-12345"},
        NumberCase{"int_min_long", std::numeric_limits<long long>::min(), "", "-9223372036854775808"},
        NumberCase{"int_g3_scientific", 12345LL, "G3", "1.23E+04"},
        NumberCase{"int_g3_half_away", 12355LL, "G3", "1.24E+04"},
        NumberCase{"int_g3_fits", 123LL, "G3", "123"}, NumberCase{"int_g3_negative_half", -1235LL, "G3", "-1.24E+03"},
        NumberCase{"int_n0_groups", 1234567LL, "N0", "1,234,567"}, NumberCase{"int_n0_short", 123LL, "N0", "123"},
        NumberCase{"int_n_default_decimals", -1234LL, "N", "-1,234.00"}, NumberCase{"int_f2", 7LL, "F2", "7.00"},
        NumberCase{"int_d3_pads", 5LL, "D3", "005"}, NumberCase{"int_d3_negative", -5LL, "d3", "-005"},
        NumberCase{"int_e_default", 1500LL, "E", "1.500000E+003"}, NumberCase{"int_e_lower", 1500LL, "e1", "1.5e+003"},
        NumberCase{"int_e_zero", 0LL, "E2", "0.00E+000"}, NumberCase{"int_p0", 5LL, "P0", "500%"},
        NumberCase{"double_f0_half_up", 2.5, "F0", "3"}, NumberCase{"double_f0_half_negative", -2.5, "F0", "-3"},
        NumberCase{"double_exact_tie_rounds_away", 0.125, "F2", "0.13"},
        NumberCase{"double_below_tie_rounds_down", 2.675, "F2", "2.67"},
        NumberCase{"double_carry_into_integer", 9.9996, "F3", "10.000"},
        NumberCase{"double_n2", 1234.5678, "N2", "1,234.57"}, NumberCase{"double_shortest", 0.1, "", "0.1"},
        NumberCase{"double_r_limit_fixed", 123456789012345.0, "", "123456789012345"},
        NumberCase{"double_r_limit_scientific", 1e15, "", "1E+15"},
        NumberCase{"double_small_fixed", 0.0001, "", "0.0001"}, NumberCase{"double_small_scientific", 1e-5, "G", "1E-05"},
        NumberCase{"double_g3", 1.0 / 3.0, "G3", "0.333"}, NumberCase{"double_p1", 0.125, "P1", "12.5%"},
        NumberCase{"double_p1_negative", -0.125, "P1", "-12.5 %"}, NumberCase{"double_nan", Nan, "F2", "NaN"},
        NumberCase{"double_infinity", Inf, "", "Infinity"}, NumberCase{"double_minus_infinity", -Inf, "N0", "-Infinity"},
        NumberCase{"double_negative_rounds_to_minus_zero", -0.001, "F2", "-0.00"},
        NumberCase{"float_shortest", 0.1f, "", "0.1"}, NumberCase{"float_limit_scientific", 1e7f, "", "1E+07"},
        NumberCase{"float_limit_fixed", 1234567.0f, "", "1234567"}, NumberCase{"float_f2", 3.14159f, "F2", "3.14"},
        NumberCase{"decimal_g3_truncated_digits", DecimalValue{1234, 3}, "G3", "1.23"},
        NumberCase{"decimal_trailing_zeros_dropped", DecimalValue{100, 2}, "G3", "1"},
        NumberCase{"decimal_scientific", DecimalValue{2147, 0}, "G3", "2.15E+03"},
        NumberCase{"decimal_negative_zero_has_no_sign", DecimalValue{-1, 3}, "F2", "0.00"}),
    [](const auto& info) { return info.param.name; });

// messagePart is the piece of the error text that must appear, with the quotation marks around the
// format included.
struct BadFormat {
    std::string name;
    std::variant<long long, double> value;
    std::string format;
    std::string messagePart;
    friend void PrintTo(const BadFormat& c, std::ostream* os) { *os << c.name; }
};

class BadNumberFormats : public testing::TestWithParam<BadFormat> {};

TEST_P(BadNumberFormats, ThrowFormatExceptionNamingTheFormat) {
    const BadFormat& c = GetParam();
    // Caught by hand because the message is inspected too. FAIL is reached only when nothing was
    // thrown, and an exception of another type escapes to GoogleTest, which reports it as a
    // failure.
    try {
        std::visit([&](auto v) { NumberText::Format(v, c.format); }, c.value);
        FAIL() << "no exception";
    } catch (const Engine::FormatException& error) {
        EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
}

// A known letter is not enough: "F100" is refused for its three-digit precision and "Fx" for a
// precision that is no number. "D2" is valid in itself but fails on 1.5, since D takes integers
// only.
INSTANTIATE_TEST_SUITE_P(Table, BadNumberFormats,
                         testing::Values(BadFormat{"unknown_letter", 5LL, "X", "\"X\" is not supported"},
                                         BadFormat{"custom_pattern", 5LL, "0.00", "\"0.00\" is not supported"},
                                         BadFormat{"precision_too_long", 5LL, "F100", "\"F100\" is not supported"},
                                         BadFormat{"precision_not_digits", 5LL, "Fx", "\"Fx\" is not supported"},
                                         BadFormat{"integer_format_on_double", 1.5, "D2", "needs an integer"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
