/*
 * Checks the arithmetic that turns an anchoring (anchor minimum and maximum, pivot, anchored
 * position, size delta) into a rectangle inside a given parent rectangle. A table of cases runs
 * through one parameterised test, which compares the rectangle in the parent and then ties the
 * local rectangle to it through the pivot position. Two further tests take the inverse functions
 * and compare their results with known inputs. No scene or component is involved.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMath.h"

namespace Engine {
namespace {

struct AnchorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Rect parent;
    RectAnchoring anchoring;
    Rect expectedInParent;
};

class RectMathAnchoring : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(RectMathAnchoring, PlacesTheChildInItsParent) {
    const AnchorCase& c = GetParam();
    const Rect inParent = RectMath::RectInParent(c.parent, c.anchoring);
    EXPECT_FLOAT_EQ(inParent.x, c.expectedInParent.x);
    EXPECT_FLOAT_EQ(inParent.y, c.expectedInParent.y);
    EXPECT_FLOAT_EQ(inParent.width, c.expectedInParent.width);
    EXPECT_FLOAT_EQ(inParent.height, c.expectedInParent.height);
    // The local rectangle is the same rectangle with the pivot at the origin.
    const Rect local = RectMath::LocalRect(c.parent, c.anchoring);
    const glm::vec2 pivot = RectMath::PivotPosition(c.parent, c.anchoring);
    EXPECT_FLOAT_EQ(local.x + pivot.x, inParent.x);
    EXPECT_FLOAT_EQ(local.y + pivot.y, inParent.y);
}

// The parent is 400 x 200 centred on its pivot: x -200..200, y -100..100.
const Rect Parent(-200, -100, 400, 200);

// The size is the parent's size times the anchor span, plus the size delta: under full stretch a
// delta of (-20, -40) gives 400 - 20 = 380 by 200 - 40 = 160. With a centred pivot that rectangle
// starts at (-190, -80).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMathAnchoring,
    ::testing::Values(
        AnchorCase{"centre_point_anchor", Parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                   {-50, -25, 100, 50}},
        AnchorCase{"centre_anchor_moved", Parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}},
                   {-20, -35, 100, 50}},
        AnchorCase{"bottom_left_pivot_at_top_right_corner", Parent,
                   {{1, 1}, {1, 1}, {0, 0}, {0, 0}, {100, 50}}, {200, 100, 100, 50}},
        AnchorCase{"top_left_anchor_top_left_pivot", Parent, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {80, 40}},
                   {-190, 50, 80, 40}},
        AnchorCase{"full_stretch_fills_parent", Parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                   {-200, -100, 400, 200}},
        AnchorCase{"full_stretch_inset_by_size_delta", Parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                   {-190, -80, 380, 160}},
        AnchorCase{"stretch_pivot_shift_moves_by_anchored_position", Parent,
                   {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}}, {-195, -95, 390, 190}},
        AnchorCase{"horizontal_stretch_bottom_bar", Parent, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 30}},
                   {-180, -80, 360, 30}},
        AnchorCase{"vertical_stretch_left_column", Parent, {{0, 0}, {0, 1}, {0, 0.5f}, {10, 0}, {50, 0}},
                   {-190, -100, 50, 200}},
        AnchorCase{"partial_anchors_quarter", Parent, {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                   {-100, -50, 200, 100}},
        AnchorCase{"parent_not_centred_on_pivot", Rect(0, 0, 300, 100),
                   {{0, 0}, {1, 1}, {1, 1}, {0, 0}, {-100, 0}}, {100, 0, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The uneven anchors and pivot make a swapped axis or a dropped term show up. In x the pivot's
// reference point lies at 0.2 + 0.3 * 0.7 = 0.41 of the parent, which is -36, and the offset of 12
// moves it to -24.
TEST(RectMath, AnchoredPositionForInvertsPivotPosition) {
    RectAnchoring anchoring{{0.2f, 0.1f}, {0.9f, 0.4f}, {0.3f, 0.7f}, {12, -7}, {15, 25}};
    const glm::vec2 pivot = RectMath::PivotPosition(Parent, anchoring);
    const glm::vec2 anchored = RectMath::AnchoredPositionFor(Parent, anchoring, pivot);
    EXPECT_FLOAT_EQ(anchored.x, 12);
    EXPECT_FLOAT_EQ(anchored.y, -7);
}

TEST(RectMath, SizeDeltaForGivesTheRequestedSizeUnderStretchAnchors) {
    RectAnchoring anchoring{{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The third argument is the axis, 0 for x and 1 for y. The anchors span all 400 units in x, so
    // 300 needs 300 - 400 = -100; in y they span half of 200, so 30 needs 30 - 100 = -70.
    anchoring.sizeDelta.x = RectMath::SizeDeltaFor(Parent, anchoring, 0, 300);
    anchoring.sizeDelta.y = RectMath::SizeDeltaFor(Parent, anchoring, 1, 30);
    EXPECT_FLOAT_EQ(anchoring.sizeDelta.x, -100);
    EXPECT_FLOAT_EQ(anchoring.sizeDelta.y, -70);
    EXPECT_FLOAT_EQ(RectMath::Size(Parent, anchoring).x, 300);
    EXPECT_FLOAT_EQ(RectMath::Size(Parent, anchoring).y, 30);
}

} // namespace
} // namespace Engine
