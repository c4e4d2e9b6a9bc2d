/*
 * Tests weighted random choice, the random sources behind it, and list shuffling. Two scripted
 * sources replay queued draws and record what was asked of them, so a test can fix the outcome and
 * also check how many draws were made and with which bounds. The real sources are checked only for
 * range and for repeating with the same seed. Weighted choice makes one draw over the total weight
 * and walks the running sums to find the entry that owns it.
 */
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/core/utils/collections/ListExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/core/utils/random/EngineRandomImpl.h"
#include "game/core/utils/random/FrameworkRandomImpl.h"
#include "game/core/utils/random/ProbabilityCalculator.h"
#include "game/core/utils/random/ReadOnlyListExtension.h"
#include "game/core/utils/random/SystemRandom.h"
#include "game/core/utils/random/SystemRandomExtension.h"
#include "game/core/utils/random/WeightedValue.h"

using namespace Tarnvale::Utils;
using namespace Tarnvale::Utils::Random;

namespace {

// Returns a fixed fraction of maxValue, or exactly maxValue, and records every request.
class ScriptedRandom : public IRandom {
public:
    explicit ScriptedRandom(std::deque<float> draws) : _draws(std::move(draws)) {}
    // Hands back the next queued value as it is, without scaling it by maxValue, so a test can
    // also supply a draw beyond the total. The queue must hold a value for every request, since
    // front on an empty deque is undefined.
    float NextFloat(float maxValue) override {
        requests.push_back(maxValue);
        const float draw = _draws.front();
        _draws.pop_front();
        return draw;
    }
    std::vector<float> requests;

private:
    std::deque<float> _draws;
};

// Keeps separate queues for doubles and ints, each used up in order. Bounds records only the
// limits passed to Next, which is how the shuffle tests see the walk.
class ScriptedSystemRandom : public ISystemRandom {
public:
    std::deque<double> doubles;
    std::deque<int> ints;
    std::vector<int> bounds;
    double NextDouble() override {
        const double value = doubles.front();
        doubles.pop_front();
        return value;
    }
    int Next(int maxExclusive) override {
        bounds.push_back(maxExclusive);
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
};

struct DrawCase {
    std::string name;
    std::vector<float> weights;
    float draw;
    int expected;
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class WeightedChoiceDraws : public testing::TestWithParam<DrawCase> {};

TEST_P(WeightedChoiceDraws, EachDrawPicksTheEntryOwningIt) {
    const DrawCase& c = GetParam();
    ScriptedRandom random({c.draw});
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(&random, c.weights), c.expected);
    // One choice must cost exactly one draw, whatever the weights.
    ASSERT_EQ(random.requests.size(), 1u);
}

// An entry owns the draws above the previous running sum up to and including its own. Weights 1
// and 3 give bounds 1 and 4, so 1.0 picks index 0 and 1.0001 picks index 1. With 2, -1, 2 the sums
// are 2, 1, 3, so 2.5 picks index 2. A draw of 0 goes to the first positive weight, or to index 0
// if there is none; a draw past the total goes to the last positive one.
INSTANTIATE_TEST_SUITE_P(
    Table, WeightedChoiceDraws,
    testing::Values(DrawCase{"zero_weights_skipped", {0, 1, 0}, 0.5f, 1},
                    DrawCase{"draw_equal_to_total_is_last", {1, 1}, 2.0f, 1},
                    DrawCase{"upper_bound_belongs_to_first", {1, 3}, 1.0f, 0},
                    DrawCase{"just_above_bound_is_second", {1, 3}, 1.0001f, 1},
                    DrawCase{"inside_second", {1, 3}, 2.5f, 1},
                    DrawCase{"draw_zero_picks_first_entry", {1, 1}, 0.0f, 0},
                    DrawCase{"draw_zero_skips_zero_weights", {0, 0, 2, 1}, 0.0f, 2},
                    DrawCase{"all_zero_weights_pick_first", {0, 0}, 0.0f, 0},
                    DrawCase{"draw_past_total_picks_last_positive", {1, 2, 0}, 5.0f, 1},
                    DrawCase{"negative_weight_moves_later_bounds", {2, -1, 2}, 2.5f, 2}),
    [](const auto& info) { return info.param.name; });

TEST(WeightedChoice, DrawsOnceOverTheTotalOfAllWeights) {
    ScriptedRandom random({3.0f});
    const std::vector<int> weights{1, 2, 3};
    // The bounds are 1, 3 and 6, and a draw of exactly 3 still belongs to index 1.
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(weights, &random), 1);
    EXPECT_EQ(random.requests, std::vector<float>{6.0f});
}

TEST(WeightedChoice, SingleEntryIsChosenWithoutDrawingOrReadingItsWeight) {
    // The script is empty, so this test has no draw to offer: a single entry must be chosen
    // outright.
    ScriptedRandom random({});
    int reads = 0;
    const std::vector<int> items{0};
    auto weight = [&](int) {
        ++reads;
        return 5.0f;
    };
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(items, weight, &random), 0);
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(std::vector<int>{0}, &random), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(random.requests.empty());
}

TEST(WeightedChoice, EmptyWeightsFailWithLengthIsZero) {
    ScriptedRandom random({});
    // Caught by hand to check that the message carries both the reason and the parameter name.
    try {
        ProbabilityCalculator::GetChoiceIndexWithWeights(&random, std::vector<float>{});
        FAIL() << "no exception";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("Length is zero"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("weights"), std::string::npos);
    }
}

struct Reward : IWeight {
    Reward(std::string n, float w) : name(std::move(n)), weight(w) {}
    float GetWeight() const override { return weight; }
    std::string name;
    float weight;
};

TEST(WeightedChoice, WeightFunctionAndWeightedItemsUseTheSameBounds) {
    const std::vector<Reward> rewards{{"wood", 1}, {"stone", 0}, {"metal", 2}};
    // The weights 1, 0, 2 give bounds 1, 1, 3. The first call uses 1.5 and lands on index 2; the
    // second uses 1.0 and lands on index 0.
    ScriptedRandom random({1.5f, 1.0f});
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(rewards, &random), 2);
    EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(rewards, [](const Reward& r) { return r.weight; }, &random), 0);
}

TEST(WeightedChoice, NullRandomFallsBackToTheDefaultSource) {
    // With one positive weight every possible draw leads to index 1, so the result is certain even
    // though the default source is not scripted.
    const std::vector<int> weights{0, 4, 0};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ProbabilityCalculator::GetChoiceIndexWithWeights(weights), 1);
}

TEST(WeightedYield, ReturnsTheChosenElement) {
    const std::vector<WeightedValue<std::string>> chests{{"common", 3}, {"rare", 1}};
    ScriptedRandom random({3.5f, 0.0f});
    // The Random qualifier selects the weighted helper and not the class of the same name in the
    // enclosing namespace. The bounds are 3 and 4, so 3.5 falls to "rare" and the following 0 to
    // "common".
    EXPECT_EQ(Random::ReadOnlyListExtension::Yield(chests, &random).value, "rare");
    EXPECT_EQ(Random::ReadOnlyListExtension::Yield(chests, &random).value, "common");
}

TEST(WeightedYield, EmptyListFailsWithLengthIsZero) {
    const std::vector<WeightedValue<int>> empty;
    EXPECT_THROW(Random::ReadOnlyListExtension::Yield(empty), Engine::ArgumentOutOfRangeException);
}

TEST(RandomSources, EngineSourceStaysInsideTheClosedRange) {
    EngineRandomImpl random;
    for (int i = 0; i < 1000; ++i) {
        const float draw = random.NextFloat(3.0f);
        EXPECT_GE(draw, 0.0f);
        // The upper end is included, unlike in the integer draws, so a choice must cope with a
        // draw equal to the total.
        EXPECT_LE(draw, 3.0f);
    }
}

TEST(RandomSources, EngineDrawsStayInTheirRangesAndRepeatWithTheSeed) {
    auto draws = [] {
        // Reseeding inside the lambda makes both runs start from the same state. The generator is
        // shared static state, so the order of the calls below is part of the sequence being
        // compared.
        EngineRandom::SetSeed(7);
        std::vector<float> values;
        for (int i = 0; i < 500; ++i) {
            const float ranged = EngineRandom::Range(-2.0f, 3.0f);
            EXPECT_GE(ranged, -2.0f);
            EXPECT_LE(ranged, 3.0f);
            const glm::vec3 point = EngineRandom::InsideUnitSphere();
            // The small allowance covers float rounding in the length.
            EXPECT_LE(glm::length(point), 1.0f + 1e-6f);
            // The int form excludes its upper bound, giving 2, 3 or 4, while the float form above
            // may return its maximum.
            const int index = EngineRandom::Range(2, 5);
            EXPECT_GE(index, 2);
            EXPECT_LT(index, 5);
            values.insert(values.end(), {ranged, point.x, point.y, point.z, static_cast<float>(index)});
        }
        return values;
    };
    EXPECT_EQ(draws(), draws());
    EXPECT_EQ(EngineRandom::Range(4.0f, 4.0f), 4.0f);
    EXPECT_EQ(EngineRandom::Range(4.0f, 1.0f), 4.0f) << "a reversed range gives its minimum";
}

TEST(RandomSources, FrameworkSourceScalesTheNextDouble) {
    auto system = std::make_shared<ScriptedSystemRandom>();
    system->doubles = {0.25, 0.0};
    FrameworkRandomImpl random(system);
    // The next double is a fraction of the maximum: 0.25 * 8 = 2.
    EXPECT_FLOAT_EQ(random.NextFloat(8.0f), 2.0f);
    EXPECT_FLOAT_EQ(random.NextFloat(8.0f), 0.0f);
    EXPECT_THROW(FrameworkRandomImpl(nullptr), Engine::ArgumentNullException);
}

TEST(RandomSources, SeededGeneratorRepeatsAndStaysInRange) {
    SystemRandom a(42);
    SystemRandom b(42);
    // Both generators receive the same calls in the same order, which keeps them in step; an extra
    // call on one would break the match.
    for (int i = 0; i < 200; ++i) {
        const double d = a.NextDouble();
        EXPECT_EQ(d, b.NextDouble());
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        const int n = a.Next(7);
        EXPECT_EQ(n, b.Next(7));
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
    }
    // A bound of 0 is accepted and gives 0, although no number lies below it; only negative bounds
    // are refused.
    EXPECT_EQ(a.Next(0), 0);
    EXPECT_THROW(a.Next(-1), Engine::ArgumentOutOfRangeException);
}

TEST(SystemRandomExtension, DrawsFromTheNextDouble) {
    ScriptedSystemRandom random;
    // One double is used per call, in this order. A boolean is true below 0.5, so 0.4999 is true
    // and 0.5 false. The ranges scale the draw: 10 + 0.5 * 10 = 15 and -4 + 0.25 * 8 = -2.
    random.doubles = {0.4999, 0.5, 0.5, 0.5, 0.25};
    EXPECT_TRUE(SystemRandomExtension::NextBoolean(random));
    EXPECT_FALSE(SystemRandomExtension::NextBoolean(random));
    EXPECT_FLOAT_EQ(SystemRandomExtension::NextFloat(random), 0.5f);
    EXPECT_FLOAT_EQ(SystemRandomExtension::NextFloat(random, 10.0f, 20.0f), 15.0f);
    EXPECT_DOUBLE_EQ(SystemRandomExtension::NextDouble(random, -4.0, 4.0), -2.0);
}

TEST(Shuffle, TwoElementsSwapOnlyWhenTheDrawIsZero) {
    ScriptedSystemRandom random;
    // A draw of 0 swaps the last element with the first; a draw of 1 swaps it with itself, so the
    // second shuffle leaves the order as it was.
    random.ints = {0, 1};
    std::vector<std::string> list{"a", "b"};
    ListExtension::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    ListExtension::Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(random.bounds, (std::vector<int>{2, 2}));
}

TEST(Shuffle, WalksFromTheEndWithShrinkingBounds) {
    ScriptedSystemRandom random;
    random.ints = {0, 0, 0};
    std::vector<int> list{1, 2, 3, 4};
    ListExtension::Shuffle(list, random);
    EXPECT_EQ(random.bounds, (std::vector<int>{4, 3, 2}));
    // Each 0 swaps the current last place with the front: 4 2 3 1, then 3 2 4 1, then 2 3 4 1.
    // Index 0 needs no step of its own, which is why the bounds stop at 2.
    EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 1}));
}

TEST(Shuffle, ShortListsDrawNothing) {
    // Nothing is queued, so lists of zero or one element must return before asking for a number.
    ScriptedSystemRandom random;
    std::vector<int> empty;
    std::vector<int> one{7};
    ListExtension::Shuffle(empty, random);
    ListExtension::Shuffle(one, random);
    EXPECT_TRUE(random.bounds.empty());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(Shuffle, SeededGeneratorGivesARepeatablePermutation) {
    SystemRandom a(7);
    SystemRandom b(7);
    std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> second = first;
    ListExtension::Shuffle(first, a);
    ListExtension::Shuffle(second, b);
    EXPECT_EQ(first, second);
    // Equal results alone would not show a lost or doubled element, so the content is compared as
    // well.
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
}

} // namespace
