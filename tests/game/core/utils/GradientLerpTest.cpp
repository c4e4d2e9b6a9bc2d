/*
 * Verifies how two colour gradients are blended into one, and how a gradient itself evaluates
 * between, at and beyond its keys. The table tests blend a fixed first gradient with a varying
 * second one and compare both the resulting key times and the colours at those times. Separate
 * tests cover the variants that blend only colour or only alpha, and the fixed mode of the
 * gradient.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Gradient.h"
#include "game/core/utils/geometry/GradientLerp.h"

namespace Tarnvale::Utils {
namespace {

using Engine::Color;
using Engine::Gradient;

// Each key is written as value first, then time, and the keys need not be given in time order.
Gradient Make(std::vector<Engine::GradientColorKey> colors, std::vector<Engine::GradientAlphaKey> alphas) {
    Gradient gradient;
    gradient.SetKeys(std::move(colors), std::move(alphas));
    return gradient;
}

/// Black to white and opaque to clear; and red, green, blue at 0, 0.5, 1 with alpha 1, 0.5 at 0, 1.
Gradient TwoKeysA() { return Make({{Color(0, 0, 0), 0.0f}, {Color(1, 1, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}); }
// Alpha rises here while it falls in TwoKeysA, so a half-and-half mix has alpha 0.5 at both ends.
Gradient TwoKeysB() { return Make({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}}); }
// The colour key at 0.5 has no alpha key beside it, which shows whether the mix covers key times
// of both kinds.
Gradient ThreeKeysB() {
    return Make({{Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.5f, 1.0f}});
}

// Holds only the second gradient, as the first is TwoKeysA in every row.
struct LerpCase {
    std::string name;
    Gradient b;
    float t;
    std::vector<float> times;   // the result's key times (the gradient keeps them sorted)
    std::vector<Color> colors;  // the result evaluated at those times
};

class GradientLerpCases : public ::testing::TestWithParam<LerpCase> {};

TEST_P(GradientLerpCases, MixesBothGradientsAtEveryKeyTime) {
    const LerpCase& row = GetParam();
    const Gradient mixed = GradientLerp::Lerp(TwoKeysA(), row.b, row.t);
    // The mix has a colour key and an alpha key at each distinct key time of either input. The
    // size checks are ASSERTs because the loop below indexes by row.times.
    ASSERT_EQ(mixed.ColorKeys().size(), row.times.size());
    ASSERT_EQ(mixed.AlphaKeys().size(), row.times.size());
    for (std::size_t i = 0; i < row.times.size(); ++i) {
        EXPECT_FLOAT_EQ(mixed.ColorKeys()[i].time, row.times[i]);
        const Color at = mixed.Evaluate(row.times[i]);
        EXPECT_NEAR(at.r, row.colors[i].r, 1e-5f) << "at " << row.times[i];
        EXPECT_NEAR(at.g, row.colors[i].g, 1e-5f) << "at " << row.times[i];
        EXPECT_NEAR(at.b, row.colors[i].b, 1e-5f) << "at " << row.times[i];
        EXPECT_NEAR(at.a, row.colors[i].a, 1e-5f) << "at " << row.times[i];
    }
}

// Worked row, three keys at t = 0.5 and time 0.5: the first gradient gives grey 0.5 with alpha
// 0.5, the second gives green with alpha 0.75, so the mix is (0.25, 0.75, 0.25, 0.625). A t of 2
// behaves as 1. Row names become test names, so they use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GradientLerp, GradientLerpCases,
    ::testing::Values(
        LerpCase{"two_keys_at_0_is_a", TwoKeysB(), 0.0f, {0, 1}, {Color(0, 0, 0, 1), Color(1, 1, 1, 0)}},
        LerpCase{"two_keys_at_half", TwoKeysB(), 0.5f, {0, 1}, {Color(0.5f, 0, 0, 0.5f), Color(0.5f, 0.5f, 1, 0.5f)}},
        LerpCase{"two_keys_at_1_is_b", TwoKeysB(), 1.0f, {0, 1}, {Color(1, 0, 0, 0), Color(0, 0, 1, 1)}},
        LerpCase{"two_keys_at_2_is_clamped_to_b", TwoKeysB(), 2.0f, {0, 1}, {Color(1, 0, 0, 0), Color(0, 0, 1, 1)}},
        LerpCase{"three_keys_at_0_is_a_at_every_time", ThreeKeysB(), 0.0f, {0, 0.5f, 1},
                 {Color(0, 0, 0, 1), Color(0.5f, 0.5f, 0.5f, 0.5f), Color(1, 1, 1, 0)}},
        LerpCase{"three_keys_at_half", ThreeKeysB(), 0.5f, {0, 0.5f, 1},
                 {Color(0.5f, 0, 0, 1), Color(0.25f, 0.75f, 0.25f, 0.625f), Color(0.5f, 0.5f, 1, 0.25f)}},
        LerpCase{"three_keys_at_1_is_b", ThreeKeysB(), 1.0f, {0, 0.5f, 1},
                 {Color(1, 0, 0, 1), Color(0, 1, 0, 0.75f), Color(0, 0, 1, 0.5f)}},
        LerpCase{"three_keys_at_2_is_clamped_to_b", ThreeKeysB(), 2.0f, {0, 0.5f, 1},
                 {Color(1, 0, 0, 1), Color(0, 1, 0, 0.75f), Color(0, 0, 1, 0.5f)}}),
    [](const ::testing::TestParamInfo<LerpCase>& info) { return info.param.name; });

TEST(GradientLerp, TheNoAlphaAndNoColorFormsTakeTheirKindOfKeyTimesOnly) {
    // The alpha times 0.25 and 0.75 differ from the colour times 0 and 1, so a key taken from the
    // wrong kind would change the counts below.
    const Gradient a = Make({{Color(0, 0, 0), 0.0f}, {Color(1, 1, 1), 1.0f}}, {{1.0f, 0.25f}});
    const Gradient b = Make({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{0.0f, 0.75f}});
    const Gradient noAlpha = GradientLerp::LerpNoAlpha(a, b, 0.5f);
    ASSERT_EQ(noAlpha.ColorKeys().size(), 2u);
    EXPECT_FLOAT_EQ(noAlpha.ColorKeys()[1].time, 1.0f);
    const Gradient noColor = GradientLerp::LerpNoColor(a, b, 0.5f);
    ASSERT_EQ(noColor.AlphaKeys().size(), 2u);
    EXPECT_FLOAT_EQ(noColor.AlphaKeys()[0].time, 0.25f);
    EXPECT_FLOAT_EQ(noColor.AlphaKeys()[1].time, 0.75f);
    // Each input has a single alpha key and so a constant alpha, 1 and 0, which mix to 0.5.
    EXPECT_NEAR(noColor.Evaluate(0.25f).a, 0.5f, 1e-5f);
}

TEST(Gradient, HoldsTheEndKeysOutsideThemAndFixedModeTakesTheNextKey) {
    Gradient gradient = Make({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.25f}}, {});
    EXPECT_EQ(gradient.Evaluate(0.0f), Color(1, 0, 0, 1)) << "keys are sorted; no alpha keys is opaque";
    EXPECT_EQ(gradient.Evaluate(1.5f), Color(0, 0, 1, 1));
    // 0.625 lies halfway between the keys at 0.25 and 1, so red has dropped to 0.5.
    EXPECT_NEAR(gradient.Evaluate(0.625f).r, 0.5f, 1e-6f);
    gradient.SetMode(Engine::GradientMode::Fixed);
    // Fixed mode does not blend: between the two keys it takes the later one, blue at 1.
    EXPECT_EQ(gradient.Evaluate(0.625f), Color(0, 0, 1, 1));
    // A gradient without any keys evaluates to white.
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
}

} // namespace
} // namespace Tarnvale::Utils
