/*
 * Checks a property that holds a value, replays it to a new subscriber and notifies on change. A
 * table covers the plain sequences of sets; single tests cover late subscribers, the read-only
 * view, disposal, and handlers that set, detach from or destroy the property while it is
 * notifying. Since subscribing already delivers a value, the expected lists either begin with that
 * replay or the test skips or clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"

namespace Engine {
namespace {

struct ReplayRow {
    std::string name;
    int initial;
    std::vector<int> sets;
    std::vector<int> expected; // what one subscriber made before the sets receives
};

class ReactivePropertyReplay : public testing::TestWithParam<ReplayRow> {};

// Subscribes before the sets, so the expected list is the replayed initial value followed by one
// entry for each real change.
TEST_P(ReactivePropertyReplay, ReplaysOnSubscribeAndNotifiesOnlyOnChange) {
    const auto& row = GetParam();
    ReactiveProperty<int> property(row.initial);
    std::vector<int> seen;
    auto sub = property.Subscribe([&](int v) { seen.push_back(v); });
    for (int value : row.sets)
        property.SetValue(value);
    EXPECT_EQ(seen, row.expected);
    // back() is undefined on an empty vector, so a row without sets is compared with its initial
    // value.
    EXPECT_EQ(property.Value(), row.sets.empty() ? row.initial : row.sets.back());
}

// In back_and_forth the replay gives 1, the first 2 notifies, the second is silent, 1 notifies,
// its repeat is silent and the last 2 notifies: {1, 2, 1, 2}. The row names become part of the
// test names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReactivePropertyReplay,
                         testing::Values(ReplayRow{"no_sets_replays_initial", 5, {}, {5}},
                                         ReplayRow{"same_value_is_silent", 5, {5, 5}, {5}},
                                         ReplayRow{"each_change_notifies", 0, {1, 2, 3}, {0, 1, 2, 3}},
                                         ReplayRow{"back_and_forth", 1, {2, 2, 1, 1, 2}, {1, 2, 1, 2}}),
                         [](const auto& info) { return info.param.name; });

TEST(ReactiveProperty, LateSubscriberGetsTheCurrentValueOnly) {
    ReactiveProperty<std::string> property("a");
    property.SetValue("b");
    std::vector<std::string> seen;
    auto sub = property.Subscribe([&](const std::string& v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<std::string>{"b"});
}

TEST(ReactiveProperty, ReadOnlyViewSeesTheSameValues) {
    ReactiveProperty<int> property(1);
    const IReadOnlyReactiveProperty<int>& view = property;
    std::vector<int> seen;
    // Skip(1) swallows the replayed 1, which leaves the change to 2 as the single item seen.
    auto sub = view.AsObservable().Skip(1).Subscribe([&](int v) { seen.push_back(v); });
    property.SetValue(2);
    EXPECT_EQ(view.Value(), 2);
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST(ReactiveProperty, NestedSetReachesEveryoneAndTheRestSkipTheStaleValue) {
    ReactiveProperty<int> property(0);
    std::vector<std::string> seen;
    auto first = property.Subscribe([&](int v) {
        seen.push_back("first" + std::to_string(v));
        if (v == 1)
            property.SetValue(2);
    });
    auto second = property.Subscribe([&](int v) { seen.push_back("second" + std::to_string(v)); });
    // Drops the two replayed zeros, so the list shows the nested sets alone.
    seen.clear();
    // The first handler answers 1 by setting 2, and that inner call notifies both handlers before
    // the outer one goes on. The outer pass then leaves out second1, because second has already
    // seen the newer value.
    property.SetValue(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first1", "first2", "second2"}));
}

TEST(ReactiveProperty, SubscriberMayDisposeItselfFromTheReplayedValue) {
    ReactiveProperty<int> property(3);
    int calls = 0;
    auto sub = property.AsObservable().First().Subscribe([&](int) { ++calls; });
    // First ended on the 3 replayed inside Subscribe, so no observer remains for this change.
    property.SetValue(4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(property.HasObservers());
}

TEST(ReactiveProperty, DisposeCompletesObserversAndStopsNotifying) {
    ReactiveProperty<int> property(1);
    std::vector<std::string> seen;
    auto sub = property.Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    property.Dispose();
    // A disposed property still stores the value but tells nobody. The late subscriber below gets
    // completion without a replay of 2.
    property.SetValue(2);
    auto late = property.Subscribe([&](int v) { seen.push_back(std::to_string(v)); }, [&] { seen.push_back("done"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "done", "done"}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, DestroyingThePropertyFromAHandlerIsSafe) {
    auto property = std::make_unique<ReactiveProperty<int>>(0);
    int calls = 0;
    auto first = property->Subscribe([&](int v) {
        ++calls;
        // The check lets the replayed 0 pass, so the property is destroyed from inside
        // SetValue(1), while that call is still notifying.
        if (v == 1)
            property.reset();
    });
    auto second = property->Subscribe([&](int) { ++calls; });
    property->SetValue(1);
    EXPECT_EQ(calls, 4); // two replays, then both observers see 1
}

} // namespace
} // namespace Engine
