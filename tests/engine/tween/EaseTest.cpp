/*
 * Pins down the easing functions and the keyframed curves by comparing them with values worked out
 * by hand. A table drives one parameterized test for single points, while separate loops check
 * properties that hold over a range: endpoints, overshoot, bounds and names that survive a round
 * trip through the parser. The loops walk the Ease enum by its integer value, so they rely on its
 * values being contiguous, with Custom last. The functions under test are called directly, without
 * a tween or a frame loop.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using Engine::AnimationCurve;
using Engine::Ease;
using Engine::EaseFunctions;

namespace {

// One point on one curve: evaluating the ease at t must give expected within 1e-5.
struct EaseCase {
    std::string name;
    Ease ease;
    float param; // NaN: the ease's default
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheClosedForm) {
    const EaseCase& c = GetParam();
    // NaN is replaced here, before the call, so Evaluate receives a real parameter. Zero could not
    // serve as the marker because it is a meaningful overshoot, used by one of the out_back cases.
    const float param = std::isnan(c.param) ? EaseFunctions::DefaultParam(c.ease) : c.param;
    EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, c.t, param, 0.0f), c.expected, 1e-5f);
}

const float Default = NAN;

// Some expected values can be traced by hand. Out_back with no overshoot is 1 - 0.5^3 = 0.875.
// In_bounce mirrors out_bounce, so at one half it is 1 - 0.765625 = 0.234375. For the flash eases
// the parameter is the number of flashes: with two, in_flash has risen to 0.75 at t = 0.5 and has
// dropped to 1 - 0.92 = 0.08 at t = 0.8.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseValues,
    ::testing::Values(
        EaseCase{"linear", Ease::Linear, Default, 0.3f, 0.3f},
        EaseCase{"in_quad", Ease::InQuad, Default, 0.5f, 0.25f},
        EaseCase{"out_quad", Ease::OutQuad, Default, 0.5f, 0.75f},
        EaseCase{"unset_is_out_quad", Ease::Unset, Default, 0.5f, 0.75f},
        EaseCase{"in_out_quad_first_half", Ease::InOutQuad, Default, 0.25f, 0.125f},
        EaseCase{"in_out_quad_second_half", Ease::InOutQuad, Default, 0.75f, 0.875f},
        EaseCase{"in_cubic", Ease::InCubic, Default, 0.5f, 0.125f},
        EaseCase{"out_cubic", Ease::OutCubic, Default, 0.5f, 0.875f},
        EaseCase{"in_out_cubic", Ease::InOutCubic, Default, 0.25f, 0.0625f},
        EaseCase{"in_quart", Ease::InQuart, Default, 0.5f, 0.0625f},
        EaseCase{"in_quint", Ease::InQuint, Default, 0.5f, 0.03125f},
        EaseCase{"in_sine", Ease::InSine, Default, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        EaseCase{"out_sine", Ease::OutSine, Default, 0.5f, std::sin(3.14159265f / 4.0f)},
        EaseCase{"in_out_sine", Ease::InOutSine, Default, 0.5f, 0.5f},
        EaseCase{"in_expo", Ease::InExpo, Default, 0.5f, 0.03125f},
        EaseCase{"out_expo", Ease::OutExpo, Default, 0.5f, 0.96875f},
        EaseCase{"in_circ", Ease::InCirc, Default, 0.5f, 1.0f - std::sqrt(0.75f)},
        EaseCase{"out_circ", Ease::OutCirc, Default, 0.5f, std::sqrt(0.75f)},
        EaseCase{"in_back", Ease::InBack, Default, 0.5f, -0.0876975f},
        EaseCase{"out_back", Ease::OutBack, Default, 0.5f, 1.0876975f},
        EaseCase{"out_back_without_overshoot_is_out_cubic", Ease::OutBack, 0.0f, 0.5f, 0.875f},
        EaseCase{"in_out_elastic_midpoint", Ease::InOutElastic, Default, 0.5f, 0.5f},
        EaseCase{"in_out_elastic_start", Ease::InOutElastic, Default, 0.0f, 0.0f},
        EaseCase{"in_out_elastic_end", Ease::InOutElastic, Default, 1.0f, 1.0f},
        EaseCase{"out_elastic_crosses_one_at_phase_zero", Ease::OutElastic, Default, 0.075f, 1.0f},
        EaseCase{"out_bounce", Ease::OutBounce, Default, 0.5f, 0.765625f},
        EaseCase{"out_bounce_first_landing", Ease::OutBounce, Default, 1.0f / 2.75f, 1.0f},
        EaseCase{"in_bounce", Ease::InBounce, Default, 0.5f, 0.234375f},
        EaseCase{"in_flash_one_flash_is_in_quad", Ease::InFlash, Default, 0.5f, 0.25f},
        EaseCase{"out_flash_one_flash_is_out_quad", Ease::OutFlash, Default, 0.5f, 0.75f},
        EaseCase{"in_flash_two_flashes_rises_first", Ease::InFlash, 2.0f, 0.5f, 0.75f},
        EaseCase{"in_flash_two_flashes_falls_back", Ease::InFlash, 2.0f, 0.8f, 1.0f - (0.64f * 3.0f - 1.0f)},
        EaseCase{"flash_two_flashes_midpoint", Ease::Flash, 2.0f, 0.5f, 0.5f},
        EaseCase{"in_out_flash_two_flashes", Ease::InOutFlash, 2.0f, 0.25f, 0.375f}),
    [](const auto& info) { return info.param.name; });

TEST(EaseEndpoints, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The range starts at Linear and stops before Custom, so neither Unset nor Custom is held to
    // the endpoint rule here.
    for (int i = static_cast<int>(Ease::Linear); i < static_cast<int>(Ease::Custom); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // The second parameter gives the flash eases an odd count, which finishes on a rise; with
        // two flashes the curve falls back after its peak.
        for (float param : {EaseFunctions::DefaultParam(ease), 3.0f}) {
            EXPECT_NEAR(EaseFunctions::Evaluate(ease, 0.0f, param, 0.0f), 0.0f, 1e-5f) << EaseFunctions::Name(ease);
            EXPECT_NEAR(EaseFunctions::Evaluate(ease, 1.0f, param, 0.0f), 1.0f, 1e-5f) << EaseFunctions::Name(ease);
        }
    }
}

TEST(EaseShapes, BackEasesLeaveTheUnitRangeOnTheirOwnSide) {
    float lowestIn = 1.0f;
    float highestOut = 0.0f;
    // Only interior points are sampled. The extremes start at the opposite ends, 1 and 0, so any
    // real sample can replace them.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        lowestIn = std::min(lowestIn, EaseFunctions::Evaluate(Ease::InBack, t, EaseFunctions::DefaultParam(Ease::InBack), 0.0f));
        highestOut = std::max(highestOut, EaseFunctions::Evaluate(Ease::OutBack, t, EaseFunctions::DefaultParam(Ease::OutBack), 0.0f));
    }
    // The samples lie a hundredth apart and may miss the exact extreme, hence the wider tolerance.
    EXPECT_NEAR(lowestIn, -0.1f, 0.005f) << "in_back pulls back about a tenth before it starts";
    EXPECT_NEAR(highestOut, 1.1f, 0.005f) << "out_back overshoots about a tenth before it settles";
}

TEST(EaseShapes, OutBounceNeverPassesOne) {
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        const float value = EaseFunctions::Evaluate(Ease::OutBounce, t, 0.0f, 0.0f);
        // The curve touches 1 at its landings, so both bounds leave a little room for rounding.
        EXPECT_GE(value, -1e-6f) << t;
        EXPECT_LE(value, 1.0f + 1e-6f) << t;
    }
}

TEST(EaseNames, EveryNameParsesBackToItsEase) {
    // Unlike the endpoint loop, this one begins at zero and includes Custom, so each enum value
    // needs a name of its own.
    for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Starting from Linear exposes a parser that reports success without writing its result,
        // for each ease but Linear itself.
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(EaseFunctions::TryParse(EaseFunctions::Name(ease), parsed)) << i;
        EXPECT_EQ(parsed, ease);
    }
    Ease untouched = Ease::InQuad;
    // An unknown spelling, here all in lower case, must return false and leave the output argument
    // as it was.
    EXPECT_FALSE(EaseFunctions::TryParse("inquad", untouched));
    EXPECT_EQ(untouched, Ease::InQuad);
}

TEST(AnimationCurveTest, HermiteSegmentsFollowTheTangents) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // The line climbs 4 over 2 seconds, a slope of 2, so 0.5 gives 1 and 1.5 gives 3.
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-5f);

    const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
    // With s = 0.25 this is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f); // 3s^2 - 2s^3

    // Keys given out of order are sorted; values outside the keyed range are held.
    const AnimationCurve threeKeys({{1.0f, 2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(threeKeys.Evaluate(1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(threeKeys.Evaluate(-5.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(threeKeys.Evaluate(9.0f), 0.0f, 1e-5f);
    // Flat tangents make the segment symmetric, so midway between the values 2 and 0 it passes
    // through 1.
    EXPECT_NEAR(threeKeys.Evaluate(1.5f), 1.0f, 1e-5f);
}

TEST(AnimationCurveTest, SteppedTangentHoldsTheLeftValue) {
    // The stepped tangent sits on the side where the left key leaves, so the value stays at 1
    // until the time of the right key and then jumps to 5.
    const AnimationCurve stepped({{0.0f, 1.0f, 0.0f, Engine::Keyframe::Stepped}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

} // namespace
