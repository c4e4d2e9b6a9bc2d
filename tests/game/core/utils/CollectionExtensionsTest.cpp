/*
 * Pins down what the collection helpers return: sums, list searches, first-pair lookup, largest
 * and smallest selection, and coloured text lines. The tests call static helpers directly on small
 * literal containers, and only the read-only list searches share a fixture. Empty input matters
 * most here because the helpers treat it differently: sums give 0, searches give -1, false or a
 * default element, while dictionary and extremum lookups throw InvalidOperationException.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/core/utils/collections/DictionaryExtension.h"
#include "game/core/utils/collections/EnumerableExtention.h"
#include "game/core/utils/collections/ListExtension.h"
#include "game/core/utils/collections/ReadOnlyListExtension.h"
#include "game/core/utils/collections/StringBuilderExtensions.h"

using namespace Tarnvale::Utils;

namespace {

TEST(SumNonAlloc, AddsInIndexOrder) {
    EXPECT_EQ(ListExtension::SumNonAlloc(std::vector<int>{}), 0);
    EXPECT_EQ(ListExtension::SumNonAlloc(std::vector<int>{1, 2, 3}), 6);
    EXPECT_FLOAT_EQ(ListExtension::SumNonAlloc(std::vector<float>{1.5f, 2.5f}), 4.0f);
    EXPECT_DOUBLE_EQ(ListExtension::SumNonAlloc(std::vector<double>{0.25, 0.5}), 0.75);
    EXPECT_FLOAT_EQ(ReadOnlyListExtension::SumNonAlloc(std::vector<float>{1.5f, 2.5f}), 4.0f);
    EXPECT_EQ(ReadOnlyListExtension::SumNonAlloc(std::vector<int>{}), 0);
}

// Signed overflow is undefined for a plain int addition in C++, so both helpers have to produce
// the wrapped value by other means. 2147483647 + 1 must come out as the smallest int.
TEST(SumNonAlloc, IntSumsWrapOnOverflow) {
    const std::vector<int> list{2147483647, 1};
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(ListExtension::SumNonAlloc(list), -2147483647 - 1);
    EXPECT_EQ(ReadOnlyListExtension::SumNonAlloc(list), -2147483647 - 1);
}

struct Step {
    std::string id;
    int order;
    // Equality looks at id only, so Step{"build", 0} matches the stored {"build", 2}. The Contains
    // and IndexOf tests depend on this.
    bool operator==(const Step& other) const { return id == other.id; }
};

class ReadOnlyListSearch : public testing::Test {
protected:
    // The repeats are deliberate: order 2 occurs at indexes 1 and 2, and "intro" at 0 and 3, so a
    // search that kept the last match would fail.
    const std::vector<Step> steps{{"intro", 1}, {"build", 2}, {"fight", 2}, {"intro", 4}};
    const std::vector<Step> none;
};

TEST_F(ReadOnlyListSearch, FindIndexReturnsTheFirstMatchOrMinusOne) {
    EXPECT_EQ(ReadOnlyListExtension::FindIndex(steps, [](const Step& s) { return s.order == 2; }), 1);
    EXPECT_EQ(ReadOnlyListExtension::FindIndex(steps, [](const Step& s) { return s.order == 9; }), -1);
    // The predicate accepts everything, so only the empty list can lead to -1.
    EXPECT_EQ(ReadOnlyListExtension::FindIndex(none, [](const Step&) { return true; }), -1);
}

TEST_F(ReadOnlyListSearch, FindReturnsTheFirstMatchOrTheDefault) {
    EXPECT_EQ(ReadOnlyListExtension::Find(steps, [](const Step& s) { return s.order == 2; }).id, "build");
    const Step missing = ReadOnlyListExtension::Find(none, [](const Step&) { return true; });
    EXPECT_EQ(missing.id, "");
    // Step gives order no initialiser, so a 0 here needs the fallback element to be
    // value-initialised. A merely default-initialised Step would hold an indeterminate number.
    EXPECT_EQ(missing.order, 0);
    const std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(1)};
    // For a list of shared pointers the default element is a null pointer, which lets callers test
    // the result directly.
    EXPECT_EQ(ReadOnlyListExtension::Find(pointers, [](const auto& p) { return *p == 2; }), nullptr);
}

TEST_F(ReadOnlyListSearch, AnyAndContainsUseTheSameWalk) {
    EXPECT_TRUE(ReadOnlyListExtension::AnyNonAlloc(steps, [](const Step& s) { return s.id == "fight"; }));
    EXPECT_FALSE(ReadOnlyListExtension::AnyNonAlloc(none, [](const Step&) { return true; }));
    EXPECT_TRUE(ReadOnlyListExtension::ContainsNonAlloc(steps, Step{"build", 0}));
    EXPECT_FALSE(ReadOnlyListExtension::ContainsNonAlloc(steps, Step{"leave", 0}));
}

TEST_F(ReadOnlyListSearch, IndexOfUsesEqualityOrTheComparerAndKeepsTheFirst) {
    EXPECT_EQ(ReadOnlyListExtension::IndexOf(steps, Step{"intro", 0}), 0);
    EXPECT_EQ(ReadOnlyListExtension::IndexOf(none, Step{"intro", 0}), -1);
    std::vector<std::pair<int, int>> calls;
    // This form searches for an item of another type than the elements, here an int among Steps.
    // Order 4 belongs to the last entry, hence index 3.
    const int index = ReadOnlyListExtension::IndexOf(steps, 4, [&](const Step& element, int order) {
        calls.emplace_back(element.order, order);
        return element.order == order;
    });
    EXPECT_EQ(index, 3);
    EXPECT_EQ(calls.front(), std::make_pair(1, 4)); // called as (element, item)
}

TEST(DictionaryExtension, FirstNonAllocReturnsTheFirstPairInIterationOrder) {
    // std::map iterates in key order, so "coins" comes first although "stone" is listed first.
    const std::map<std::string, int> amounts{{"stone", 2}, {"coins", 5}};
    const auto& first = DictionaryExtension::FirstNonAlloc(amounts);
    EXPECT_EQ(first.first, "coins");
    EXPECT_EQ(first.second, 5);
    // An unordered_map has no specified order, so a single entry is the only content with a
    // predictable first pair.
    const std::unordered_map<int, int> one{{7, 8}};
    EXPECT_EQ(DictionaryExtension::FirstNonAlloc(one).second, 8);
}

TEST(DictionaryExtension, EmptyDictionaryFails) {
    EXPECT_THROW(DictionaryExtension::FirstNonAlloc(std::map<int, int>{}), Engine::InvalidOperationException);
}

struct Keyed {
    std::string name;
    int key;
};

TEST(EnumerableExtention, MaxByAndMinByKeepTheEarliestOnTies) {
    // In both lists "b" and "c" tie for the extreme key. The earlier one stays only if a later
    // equal key does not replace it.
    const std::vector<Keyed> forMax{{"a", 3}, {"b", 7}, {"c", 7}};
    const std::vector<Keyed> forMin{{"a", 2}, {"b", 1}, {"c", 1}};
    EXPECT_EQ(EnumerableExtention::MaxBy(forMax, [](const Keyed& k) { return k.key; }).name, "b");
    EXPECT_EQ(EnumerableExtention::MinBy(forMin, [](const Keyed& k) { return k.key; }).name, "b");
    // The selector may also be a pointer to a data member, and keys need only be comparable: as
    // strings, "c" is the largest name.
    EXPECT_EQ(EnumerableExtention::MaxBy(forMax, &Keyed::name).name, "c");
}

TEST(EnumerableExtention, EvaluatesEachElementOnce) {
    const std::vector<int> values{5, 1, 9, 3};
    int calls = 0;
    // Negating turns the largest key into the smallest value: the keys are -5, -1, -9 and -3, so
    // element 1 wins. The element is returned, not its key.
    EXPECT_EQ(EnumerableExtention::MaxBy(values,
                                         [&](int v) {
                                             ++calls;
                                             return -v;
                                         }),
              1);
    // Four elements, four calls: the best key so far has to be remembered, not computed again for
    // each comparison.
    EXPECT_EQ(calls, 4);
}

TEST(EnumerableExtention, EmptySequenceFails) {
    const std::vector<int> empty;
    EXPECT_THROW(EnumerableExtention::MaxBy(empty, [](int v) { return v; }), Engine::InvalidOperationException);
    EXPECT_THROW(EnumerableExtention::MinBy(empty, [](int v) { return v; }), Engine::InvalidOperationException);
}

TEST(StringBuilderExtensions, AppendColoredLineMarksSetAndMissingReferences) {
    std::string sb;
    // The value is 0 on purpose: a pointer counts as set when it is not null, whatever it points
    // to.
    int target = 0;
    const int* missing = nullptr;
    std::shared_ptr<int> empty;
    std::optional<int> unset;
    std::string& result = StringBuilderExtensions::AppendColoredLine(sb, &target, "Target");
    StringBuilderExtensions::AppendColoredLine(sb, missing, "Arrow");
    StringBuilderExtensions::AppendColoredLine(sb, empty, "Screen");
    StringBuilderExtensions::AppendColoredLine(sb, unset, "Delay");
    // A plain int has no missing state, so it is marked green.
    StringBuilderExtensions::AppendColoredLine(sb, 5, "Count");
    // The helper returns the very builder it was given, which allows chained calls.
    EXPECT_EQ(&result, &sb);
    EXPECT_EQ(sb, "<color=green>Target</color>\n"
                  "<color=red>Arrow</color>\n"
                  "<color=red>Screen</color>\n"
                  "<color=red>Delay</color>\n"
                  "<color=green>Count</color>\n");
}

} // namespace
