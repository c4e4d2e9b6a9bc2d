/*
 * Runs the gasoline step against a stock of Stone and checks the counter its task shows, when the
 * step ends, and that no highlight or indicator is left behind. The table-driven test creates the
 * building and the opening stock first, then configures and starts the step, and feeds in stock
 * changes one at a time with loop frames after each. The other test leaves the building out, so
 * the step stays waiting until it is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progression/steps/GasolineTutorialStep.h"
#include "tests/game/progression/steps/StepsFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// One change of the stock and the counter the task shows after it.
struct StockChange {
    int delta;
    std::string shown;
};

struct GasolineCase {
    const char* name;
    bool existing;
    int goal;
    int stock;
    /// The count shown first; empty: no task.
    std::string first;
    std::vector<StockChange> changes;
    // Judged after the last change, so it covers both an end at the start (stock 12 for a goal of
    // 10) and one reached through the changes.
    bool ends;
};

class GasolineStepTest : public StepsFixture, public ::testing::WithParamInterface<GasolineCase> {};

// The fixture's Sawmill makes Stone: it stands for the pump and its fuel.
TEST_P(GasolineStepTest, TheCounterCountsOnlyTheStocksGainsUpToTheGoal) {
    const GasolineCase& c = GetParam();
    Sawmill();
    Give("Stone", c.stock);
    auto* step = AddStep<GasolineTutorialStep>("Fuel");
    step->SetConsumable(ConsumableAsset("Stone"));
    step->SetUseExistingAmount(c.existing);
    step->Info() = Info("Fill the tank", "{\"_maxAmountToCollect\": " + std::to_string(c.goal) + "}");
    Start(10);
    EXPECT_EQ(starts.size(), 1u);
    if (c.first.empty()) {
        EXPECT_EQ(presenter->Count("Show Fill the tank"), 0);
    } else {
        EXPECT_EQ(presenter->Count("Show Fill the tank"), 1);
        EXPECT_EQ(LastCount(), "SetCollectedAmount " + c.first);
        EXPECT_EQ(presenter->Count("FocusTarget"), 1) << "the start's focus on the building";
    }
    for (const StockChange& change : c.changes) {
        Give("Stone", change.delta);
        loop.Step(3);
        EXPECT_EQ(LastCount(), "SetCollectedAmount " + change.shown) << change.delta;
    }
    EXPECT_EQ(ends.size(), c.ends ? 1u : 0u);
    EXPECT_EQ(highlight->shown, 0);
    EXPECT_EQ(Indicators(), 0);
}

// With the stock counted, 4 + 3 shows 7 and 5 more makes 12, capped to 10. With it ignored, the
// loss of 2 leaves 0 and the gain of 6 shows 6, although the stock is then 8; 6 of 10 does not end
// the step.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GasolineStepTest,
    ::testing::Values(GasolineCase{"stock_enough_ends_without_task", true, 10, 12, "", {}, true},
                      GasolineCase{"stock_counts_from_four", true, 10, 4, "4", {{3, "7"}, {5, "10"}}, true},
                      GasolineCase{"stock_ignored_spending_keeps_zero", false, 10, 4, "0", {{-2, "0"}, {6, "6"}}, false},
                      GasolineCase{"goal_zero_ends_after_task", false, 0, 0, "0", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST_F gives this test no parameter although the fixture can take one, so GetParam must not be
// called here.
TEST_F(GasolineStepTest, WithoutAProducingBuildingTheStepWaitsAndASkipEndsIt) {
    auto* step = AddStep<GasolineTutorialStep>("Fuel");
    step->SetConsumable(ConsumableAsset("Stone"));
    step->Info() = Info("Fill the tank", "{\"_maxAmountToCollect\": 1}");
    Start(10);
    // Three exceeds the goal of 1, so what holds the step open is the absent building and not the
    // amount.
    Give("Stone", 3);
    loop.Step(5);
    EXPECT_EQ(presenter->Count("Show Fill the tank"), 0);
    EXPECT_TRUE(ends.empty());
    Skip();
    EXPECT_EQ(ends.size(), 1u) << "a cancelled wait still counts";
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
