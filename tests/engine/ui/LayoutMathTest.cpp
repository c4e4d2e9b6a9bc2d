/*
 * Tests the layout arithmetic on plain numbers, with no scene or canvas. ChildSizes turns a
 * child's wishes and current size into the sizes for one axis, Place turns those into positions
 * and lengths, and Total sums up what a container needs. The table covers the main axis, where
 * children follow one another; the single tests cover the cross axis and the totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LayoutMath.h"

namespace Engine {
namespace {

struct MainAxisCase {
    const char* name;
    float available;
    LayoutAxisSettings axis;
    // Each entry is minimum, preferred and flexible size; elements, current and expected run in
    // parallel.
    std::vector<LayoutSizes> elements;
    std::vector<float> current;
    std::vector<LayoutSlot> expected;
};

class LayoutMathMainAxis : public ::testing::TestWithParam<MainAxisCase> {};

TEST_P(LayoutMathMainAxis, PlacesChildrenOneAfterAnother) {
    const MainAxisCase& c = GetParam();
    std::vector<LayoutSizes> sizes;
    for (size_t i = 0; i < c.elements.size(); ++i)
        sizes.push_back(LayoutMath::ChildSizes(c.elements[i], c.current[i], c.axis));
    // Place fills the slots it is given, so there must be one per child beforehand.
    std::vector<LayoutSlot> slots(sizes.size());
    LayoutMath::Place(c.available, sizes, c.current, c.axis, slots);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_FLOAT_EQ(slots[i].position, c.expected[i].position) << "child " << i;
        EXPECT_FLOAT_EQ(slots[i].size, c.expected[i].size) << "child " << i;
    }
}

// The closing true marks the main axis; the cross-axis tests pass false there.
LayoutAxisSettings Main(float padStart, float padTotal, float spacing, float alignment, bool control, bool expand) {
    return {padStart, padTotal, spacing, alignment, control, expand, true};
}

// Uncontrolled children keep their current size, so forced expansion only spreads them over
// 150-wide cells. With control, 300 - 20 - 10 leaves 270, or 135 each. A surplus of 200 split by
// weights 1 and 3 gives 150 and 250. When 150 lies halfway between the total minimum of 100 and
// the preferred 200, each child lands halfway between 50 and 100, at 75. At 60 the children keep
// their minimum and run past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutMathMainAxis,
    ::testing::Values(
        MainAxisCase{"fixed_sizes_from_start", 300, Main(10, 20, 5, 0, false, false), {{}, {}}, {50, 70},
                     {{10, 50}, {65, 70}}},
        MainAxisCase{"fixed_sizes_centred", 300, Main(10, 20, 5, 0.5f, false, false), {{}, {}}, {50, 70},
                     // content 125 + padding 20 leaves 155; half of it after the start padding.
                     {{87.5f, 50}, {142.5f, 70}}},
        MainAxisCase{"fixed_sizes_at_end", 300, Main(10, 20, 5, 1, false, false), {{}, {}}, {50, 70},
                     {{165, 50}, {220, 70}}},
        MainAxisCase{"controlled_preferred_sizes", 300, Main(0, 0, 10, 0, true, false),
                     {{0, 40, 0}, {0, 60, 0}}, {5, 5}, {{0, 40}, {50, 60}}},
        MainAxisCase{"force_expand_without_control_spreads_cells", 300, Main(0, 0, 0, 0, false, true), {{}, {}},
                     {50, 50}, {{0, 50}, {150, 50}}},
        MainAxisCase{"force_expand_with_control_fills", 300, Main(10, 20, 10, 0, true, true), {{}, {}}, {0, 0},
                     {{10, 135}, {155, 135}}},
        MainAxisCase{"flexible_shares_surplus_by_weight", 400, Main(0, 0, 0, 0, true, false),
                     {{0, 100, 1}, {0, 100, 3}}, {0, 0}, {{0, 150}, {150, 250}}},
        MainAxisCase{"too_small_shrinks_towards_min", 150, Main(0, 0, 0, 0, true, false),
                     {{50, 100, 0}, {50, 100, 0}}, {0, 0}, {{0, 75}, {75, 75}}},
        MainAxisCase{"below_min_keeps_min", 60, Main(0, 0, 0, 0, true, false), {{50, 100, 0}, {50, 100, 0}},
                     {0, 0}, {{0, 50}, {50, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutMath, CrossAxisAlignsEachChildInTheInnerSpace) {
    LayoutAxisSettings axis{5, 10, 0, 0.5f, false, false, false};
    std::vector<LayoutSizes> sizes{LayoutMath::ChildSizes({}, 40, axis)};
    // Braces make this one element of value 40, not forty elements.
    std::vector<float> current{40};
    std::vector<LayoutSlot> slots(1);
    LayoutMath::Place(100, sizes, current, axis, slots);
    EXPECT_FLOAT_EQ(slots[0].position, 30);  // 5 + (100 - 50) / 2
    EXPECT_FLOAT_EQ(slots[0].size, 40);

    // Now the child fills the inner space of 100 - 10 = 90 from the start padding, so the 0.5
    // alignment has nothing left to shift.
    axis.controlSize = true;
    axis.forceExpand = true;
    sizes = {LayoutMath::ChildSizes({0, 40, 0}, 40, axis)};
    LayoutMath::Place(100, sizes, current, axis, slots);
    EXPECT_FLOAT_EQ(slots[0].position, 5);
    EXPECT_FLOAT_EQ(slots[0].size, 90);
}

TEST(LayoutMath, TotalAddsSpacingBetweenChildrenOnlyOnTheMainAxis) {
    std::vector<LayoutSizes> children{{10, 20, 0}, {30, 40, 1}};
    // The total padding of 4 already includes the start padding of 2, so only the 4 enters the
    // sums.
    const LayoutSizes main = LayoutMath::Total(children, Main(2, 4, 5, 0, true, false));
    EXPECT_FLOAT_EQ(main.min, 4 + 10 + 30 + 5);
    EXPECT_FLOAT_EQ(main.preferred, 4 + 20 + 40 + 5);
    EXPECT_FLOAT_EQ(main.flexible, 1);
    // Across the axis the largest child decides and spacing is left out: 4 + 30 and 4 + 40.
    const LayoutSizes cross = LayoutMath::Total(children, LayoutAxisSettings{2, 4, 5, 0, true, false, false});
    EXPECT_FLOAT_EQ(cross.min, 34);
    EXPECT_FLOAT_EQ(cross.preferred, 44);
}

} // namespace
} // namespace Engine
