/*
 * Checks composite formatting, where items such as {0} or {1:F2} in a text are replaced by
 * arguments picked by index. One table holds texts that must be filled in, another holds malformed
 * ones that must raise a FormatException. The remaining tests cover custom formatters, either
 * registered under a name or passed directly, and the plain text of each argument kind. The
 * registry is shared through static functions, so a test that registers a formatter must also
 * remove it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/text/TextFormat.h"

using Engine::FormatArg;
using Engine::TextFormat;

namespace {

struct CompositeCase {
    std::string name;
    std::string format;
    // FormatArg converts implicitly from numbers, strings and nullptr, which lets a row list mixed
    // arguments in plain braces.
    std::vector<FormatArg> args;
    std::string expected;
    friend void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.name; }
};

class CompositeFormat : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeFormat, FillsItemsInOrder) {
    const CompositeCase& c = GetParam();
    EXPECT_EQ(TextFormat::FormatArgs(c.format, c.args, nullptr), c.expected);
}

// Braces are read from left to right: in "{{{0}}}" the first pair gives "{", then {0} gives 5 and
// the last pair gives "}". In "{{0}}" both pairs are escapes, so no item is left and the argument
// goes unused. Surplus arguments are no error, and an index may repeat or come out of order.
INSTANTIATE_TEST_SUITE_P(
    Table, CompositeFormat,
    testing::Values(CompositeCase{"single", "{0}", {7}, "7"}, CompositeCase{"fraction", "{0}/{1}", {3, 10}, "3/10"},
                    CompositeCase{"reordered", "{1}{0}", {"a", "b"}, "ba"},
                    CompositeCase{"repeated", "{0} and {0}", {1.5f}, "1.5 and 1.5"},
                    CompositeCase{"escaped_braces_around_item", "{{{0}}}", {5}, "{5}"},
                    CompositeCase{"escaped_braces_only", "{{0}}", {5}, "{0}"},
                    CompositeCase{"fixed_decimals", "+{0:F2}", {1.5}, "+1.50"},
                    CompositeCase{"grouped_long", "{0:N0}", {1234567L}, "1,234,567"},
                    CompositeCase{"null_is_empty", "[{0}]", {nullptr}, "[]"},
                    CompositeCase{"string_ignores_format", "{0:F2}", {"text"}, "text"},
                    CompositeCase{"no_items", "plain", {}, "plain"},
                    CompositeCase{"unused_arguments", "{1}", {1, 2, 3}, "2"}),
    [](const auto& info) { return info.param.name; });

struct MalformedCase {
    std::string name;
    std::string format;
    std::vector<FormatArg> args;
    std::string messagePart;
    friend void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }
};

class MalformedFormat : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFormat, ThrowsFormatExceptionWithTheFormatAndProblem) {
    const MalformedCase& c = GetParam();
    try {
        TextFormat::FormatArgs(c.format, c.args, nullptr);
        FAIL() << "no exception";
    } catch (const Engine::FormatException& error) {
        const std::string message = error.what();
        // The message must quote the whole text, not just the faulty item. For "{0:Q}" it
        // therefore names both "{0:Q}" and the refused "Q".
        EXPECT_NE(message.find("\"" + c.format + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
}

// Positions and indexes count from zero: in "x{0" the open brace is at position 1, and "{0}/{1}"
// with one argument lacks argument 1 although 1 was given. The last two rows are well-formed items
// whose number format is refused for the argument.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedFormat,
    testing::Values(MalformedCase{"unclosed_item", "x{0", {1}, "position 1: '{' without a closing '}'"},
                    MalformedCase{"lone_closing_brace", "0}", {1}, "'}' without an opening '{'"},
                    MalformedCase{"empty_item", "{}", {1}, "expected an argument index"},
                    MalformedCase{"name_instead_of_index", "{a}", {1}, "expected an argument index"},
                    MalformedCase{"missing_argument", "{0}/{1}", {1}, "argument 1 is missing (1 given)"},
                    MalformedCase{"no_arguments", "{0}", {}, "argument 0 is missing (0 given)"},
                    MalformedCase{"alignment", "{0,5}", {1}, "alignment is not supported"},
                    MalformedCase{"junk_after_index", "{0x}", {1}, "expected ':' or '}'"},
                    MalformedCase{"brace_inside_item_format", "{0:{}", {1}, "'{' inside a format item"},
                    MalformedCase{"bad_specifier", "{0:Q}", {1}, "\"Q\" is not supported"},
                    MalformedCase{"integer_specifier_on_double", "{0:D2}", {2.0}, "needs an integer"}),
    [](const auto& info) { return info.param.name; });

// Upper-cases strings; used to watch which items reach a custom formatter.
class UpperFormatter : public Engine::ICustomFormatter {
public:
    // Records the format before converting, so the tests can see which items arrived and in what
    // order.
    std::string Format(std::string_view format, const FormatArg& arg) const override {
        seen.emplace_back(format);
        std::string text = arg.ToString();
        // Shifts only the letters a to z; digits and other characters pass unchanged.
        for (char& c : text)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return text;
    }
    // Mutable because Format is const in the interface, yet has to record what it was given.
    mutable std::vector<std::string> seen;
};

TEST(TextCustomFormatters, RegisteredFormatterSeesOnlyItemsWithItsName) {
    auto formatter = std::make_shared<UpperFormatter>();
    TextFormat::RegisterFormatter("UP", formatter);
    // Names match by exact case: {0:UP} reaches the formatter, while {0:up} does not and prints
    // the string as it is, because strings ignore their format.
    EXPECT_EQ(TextFormat::Format("{0:UP} {1} {0:up}", "abc", 2), "ABC 2 abc");
    EXPECT_EQ(formatter->seen, std::vector<std::string>{"UP"});
    // Without this the formatter would stay registered for later tests in the same process. The
    // item then falls back to the plain string.
    TextFormat::UnregisterFormatter("UP");
    EXPECT_EQ(TextFormat::Format("{0:UP}", "abc"), "abc");
}

// Unlike a registered formatter, one passed directly receives all the items, including {0} with an
// empty format and {1:X} with a format that is not its name.
TEST(TextCustomFormatters, FormatWithPassesEveryItemAndItsFormat) {
    UpperFormatter formatter;
    EXPECT_EQ(TextFormat::FormatWith(formatter, "{0}-{1:X}", "ab", "cd"), "AB-CD");
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ(formatter.seen, (std::vector<std::string>{"", "X"}));
}

// Each call has just one thing wrong, either the name or the instance, so neither refusal can hide
// the other.
TEST(TextCustomFormatters, RegisteringWithoutNameOrInstanceIsRefused) {
    EXPECT_THROW(TextFormat::RegisterFormatter("", std::make_shared<UpperFormatter>()), Engine::ArgumentException);
    EXPECT_THROW(TextFormat::RegisterFormatter("UP", nullptr), Engine::ArgumentException);
}

TEST(FormatArgText, PlainTextFormsOfEachKind) {
    EXPECT_EQ(FormatArg().ToString(), "");
    // The cast picks the const char* constructor; a null pointer there must give empty text like
    // an argument without a value.
    EXPECT_EQ(FormatArg(static_cast<const char*>(nullptr)).ToString(), "");
    EXPECT_EQ(FormatArg(-3).ToString(), "-3");
    EXPECT_EQ(FormatArg(2.5f).ToString(), "2.5");
    EXPECT_EQ(FormatArg(0.1).ToString(), "0.1");
    EXPECT_EQ(FormatArg(std::string("s")).ToString(), "s");
}

} // namespace
