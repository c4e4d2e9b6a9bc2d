/*
 * Checks tweens whose interpolation is supplied by the caller, as a plugin object or as a plain
 * evaluator function. The fixture animates its own vector through a getter and a counting setter,
 * with linear ease and a duration of one second, so elapsed time equals progress. The tests cover
 * the plugin option, relative ends and the forms of From, which changes where a tween starts and
 * may write that start at once.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace {

/// A straight line lifted by the option at every step, so a test sees the plugin's hand.
class LiftPlugin final : public ICustomTweenPlugin {
public:
    glm::vec3 EvaluateAndApply(const CustomTweenValues& v, float option, float easedT) const override {
        return v.start + v.change * easedT + glm::vec3(0.0f, option, 0.0f);
    }
};

class CustomPluginTest : public Tarnvale::Testing::TweenFixture {
protected:
    Tween Make(const glm::vec3& end) {
        return Tweens::ToCustom([this] { return value; }, [this](const glm::vec3& v) { value = v; ++sets; }, end, 1.0f,
                                plugin)
            .SetEase(Ease::Linear);
    }
    LiftPlugin plugin;
    glm::vec3 value{0.0f};
    int sets = 0;
};

TEST_F(CustomPluginTest, ThePluginEvaluatesEveryStepWithTheTweensOption) {
    value = {2, 0, 0};
    // Halfway, x is 2 + (4 - 2) * 0.5 = 3, and y is the option itself, since the plugin adds it
    // unscaled.
    Make({4, 0, 0}).SetPluginOption(1.0f);
    Step(0.5f);
    EXPECT_NEAR(value.x, 3.0f, 1e-5f);
    EXPECT_NEAR(value.y, 1.0f, 1e-5f);
}

TEST_F(CustomPluginTest, ARelativeEndIsAddedToTheStartThroughThePlugin) {
    value = {2, 0, 0};
    // The end becomes an offset: 2 + 4 = 6.
    Make({4, 0, 0}).SetRelative();
    Step(1.0f);
    EXPECT_NEAR(value.x, 6.0f, 1e-5f);
}

struct FromCase {
    std::string name;
    bool withValue;
    glm::vec3 fromValue;
    bool setImmediately;
    bool relative;
    glm::vec3 setAtOnce; ///< the value right after From; NaN x: not set
    glm::vec3 atStart;   ///< the value at the first step (time 0 of the tween)
    glm::vec3 atEnd;
};

// Adds the parameter to the fixture above, so each case gets a fresh value and setter count.
class CustomFromTest : public CustomPluginTest, public ::testing::WithParamInterface<FromCase> {};

TEST_P(CustomFromTest, FromSetsTheStartAsAsked) {
    const FromCase& c = GetParam();
    value = {1, 0, 0};
    Tween t = Make({5, 0, 0});
    if (c.withValue)
        t.From(c.fromValue, c.setImmediately, c.relative);
    else
        t.From(c.relative);
    // NaN never equals itself, so the marker has to be found with isnan rather than by comparison.
    if (std::isnan(c.setAtOnce.x)) {
        EXPECT_EQ(sets, 0);
    } else {
        EXPECT_EQ(sets, 1);
        EXPECT_EQ(value, c.setAtOnce);
    }
    // A step of zero length starts the tween without advancing it, which exposes the start value
    // even when From did not write it.
    Step(0.0f);
    EXPECT_EQ(value, c.atStart);
    Step(1.0f);
    EXPECT_EQ(value, c.atEnd);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The value is 1 and the end 5 before From. Without a value the two swap, so the tween runs from 5
// to 1, and the relative form starts at 1 + 5 = 6. With a value only the start changes: 3, or 1 +
// 3 = 4 when relative, and the end stays 5.
INSTANTIATE_TEST_SUITE_P(
    Forms, CustomFromTest,
    ::testing::Values(FromCase{"end_to_current", false, {}, true, false, {5, 0, 0}, {5, 0, 0}, {1, 0, 0}},
                      FromCase{"end_plus_current_to_current", false, {}, true, true, {6, 0, 0}, {6, 0, 0}, {1, 0, 0}},
                      FromCase{"value_set_at_once", true, {3, 0, 0}, true, false, {3, 0, 0}, {3, 0, 0}, {5, 0, 0}},
                      FromCase{"value_not_set", true, {3, 0, 0}, false, false, {kNaN, 0, 0}, {3, 0, 0}, {5, 0, 0}},
                      FromCase{"value_relative_to_current", true, {3, 0, 0}, false, true, {kNaN, 0, 0}, {4, 0, 0},
                               {5, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CustomPluginTest, FromIsIgnoredOnceTheTweenMovedAndOnOtherTweens) {
    value = {1, 0, 0};
    Tween t = Make({5, 0, 0});
    Step(0.5f);
    // The tween is already half done, so this call changes nothing and the value still arrives at
    // 5.
    t.From(glm::vec3(9, 0, 0));
    Step(0.5f);
    EXPECT_EQ(value, glm::vec3(5, 0, 0));

    float f = 0.0f;
    // A float tween cannot take a vector start; the call leaves f at 0 instead of failing.
    Tweens::To([&] { return f; }, [&](float v) { f = v; }, 2.0f, 1.0f).From(glm::vec3(7, 0, 0));
    EXPECT_EQ(f, 0.0f);
}

TEST_F(CustomPluginTest, AnEvaluatorTweenTakesFromAsAPlainVector) {
    value = {1, 0, 0};
    Tweens::ToCustom([this] { return value; }, [this](const glm::vec3& v) { value = v; }, glm::vec3(5, 0, 0), 1.0f,
                     [](const glm::vec3& a, const glm::vec3& b, float t, float) { return a + (b - a) * t; })
        .SetEase(Ease::Linear)
        .From();
    EXPECT_EQ(value, glm::vec3(5, 0, 0));
    Step(1.0f);
    EXPECT_EQ(value, glm::vec3(1, 0, 0));
}

} // namespace
