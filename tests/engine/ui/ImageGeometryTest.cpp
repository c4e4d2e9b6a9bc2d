/*
 * Checks the triangles built for an image without rendering them. Each test fills an ImageShape,
 * has ImageGeometry::Build write a vertex list, and measures that list through its area, its
 * centroid and its distinct coordinates, so the tests do not depend on how the shape is cut into
 * triangles or in which order. Positions start at the rectangle's lower left corner, while v runs
 * from the top of the texture down, so the vertical texture checks are flipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/ImageGeometry.h"

using namespace Engine;

namespace {

// Vertices are read in threes as separate triangles, each adding half the absolute cross product
// of two edges. Winding therefore has no effect, and overlapping triangles count twice, so an area
// that matches also speaks against overlaps.
float Area(const std::vector<ImageVertex>& v) {
    float area = 0.0f;
    // Written as i + 2 < size, so an empty list does not wrap around the way size - 2 would.
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

glm::vec2 Centroid(const std::vector<ImageVertex>& v) {
    glm::vec2 sum{0.0f};
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        const float t = std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        // A triangle's centre is the mean of its corners, weighted by its area. Without the
        // weight, the way a shape is split would shift the result.
        sum += (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f * t;
        area += t;
    }
    // No area means no centre. Zero is returned instead of dividing by zero, so callers have to
    // deal with empty output first.
    return area > 0.0f ? sum / area : glm::vec2(0.0f);
}

// Coordinates are rounded to a thousandth so that float noise does not split one edge into two
// values. The set also sorts them, which lets callers compare with an ascending list.
std::vector<float> Distinct(const std::vector<ImageVertex>& v, int axis) {
    std::set<float> values;
    for (const ImageVertex& p : v)
        values.insert(std::round(p.position[axis] * 1000.0f) / 1000.0f);
    return {values.begin(), values.end()};
}

/// A 64 x 32 sprite at the top-left quarter of a 128 x 128 texture, border 8 left/right, 4 bottom, 12 top.
SpriteFrame PanelFrame() {
    SpriteFrame f;
    f.uvMin = {0.0f, 0.0f};
    f.uvMax = {0.5f, 0.25f};
    f.size = {64.0f, 32.0f};
    // Order is left, bottom, right, top.
    f.border = {8.0f, 4.0f, 8.0f, 12.0f};
    return f;
}

struct SlicedCase {
    std::string name;
    glm::vec2 rect;
    std::vector<float> xs, ys;
};

class SlicedGeometry : public ::testing::TestWithParam<SlicedCase> {};

TEST_P(SlicedGeometry, CornersKeepTheirSizeAndTheMiddleStretches) {
    const SlicedCase& c = GetParam();
    std::vector<ImageVertex> out;
    ImageShape shape;
    shape.type = ImageType::Sliced;
    ImageGeometry::Build(shape, c.rect, PanelFrame(), out);
    // Four distinct values on an axis mean three bands: border, middle, border. In the "wide" row,
    // x gives 0, 8, 300 - 8 = 292 and 300, so the extra width all goes to the middle.
    EXPECT_EQ(Distinct(out, 0), c.xs);
    EXPECT_EQ(Distinct(out, 1), c.ys);
    EXPECT_NEAR(Area(out), c.rect.x * c.rect.y, 1e-2f);
    // Every corner of the rectangle samples the sprite's matching corner, and the border's inner
    // edge samples the border's edge in the texture, whatever the rectangle's size.
    for (const ImageVertex& p : out) {
        // The lower left corner samples v = 0.25, the lower end of the sprite in the texture, and
        // the upper right corner samples v = 0.
        if (p.position == glm::vec2(0.0f)) {
            EXPECT_EQ(p.uv, glm::vec2(0.0f, 0.25f));
        }
        if (p.position == c.rect) {
            EXPECT_EQ(p.uv, glm::vec2(0.5f, 0.0f));
        }
        // With three distinct x values both inner edges meet at xs[1] and sample different texture
        // columns, so this check is limited to rectangles that still have a middle column.
        if (c.xs.size() == 4 && std::abs(p.position.x - c.xs[1]) < 1e-3f) {
            EXPECT_NEAR(p.uv.x, 8.0f / 128.0f, 1e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ImageGeometry, SlicedGeometry,
    ::testing::Values(
        SlicedCase{"sprite_size", {64, 32}, {0, 8, 56, 64}, {0, 4, 20, 32}},
        SlicedCase{"wide", {300, 32}, {0, 8, 292, 300}, {0, 4, 20, 32}},
        SlicedCase{"tall_and_wide", {100, 200}, {0, 8, 92, 100}, {0, 4, 188, 200}},
        // Narrower than both borders (16): the two shrink evenly to half each; no middle column.
        SlicedCase{"narrower_than_borders", {10, 40}, {0, 5, 10}, {0, 4, 28, 40}},
        // Lower than both borders (16): 4 and 12 shrink to 2 and 6.
        SlicedCase{"lower_than_borders", {64, 8}, {0, 8, 56, 64}, {0, 2, 8}}),
    [](const auto& info) { return info.param.name; });

TEST(ImageGeometry, SlicedWithoutABorderDrawsTheWholeSprite) {
    SpriteFrame frame = PanelFrame();
    frame.border = glm::vec4(0.0f);
    ImageShape shape;
    shape.type = ImageType::Sliced;
    std::vector<ImageVertex> out;
    ImageGeometry::Build(shape, {100, 50}, frame, out);
    // Two triangles: with no border there is nothing to slice.
    EXPECT_EQ(out.size(), 6u);
    EXPECT_EQ(Distinct(out, 0), (std::vector<float>{0, 100}));
}

struct RadialCase {
    std::string name;
    // In the table, 0 is the middle of the bottom side, 1 of the right, 2 of the top and 3 of the
    // left.
    int origin;
    bool clockwise;
    float fill;
    /// The covered part's centroid from the centre, in shares of the rectangle's sides.
    glm::vec2 centroid;
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, CoversTheShareFromItsOriginInItsDirection) {
    const RadialCase& c = GetParam();
    // Not a square, so mixing up the two sides would show in the centroid.
    const glm::vec2 rect{200.0f, 100.0f};
    ImageShape shape;
    shape.type = ImageType::Filled;
    shape.fillMethod = FillMethod::Radial360;
    shape.fillOrigin = c.origin;
    shape.fillClockwise = c.clockwise;
    shape.fillAmount = c.fill;
    std::vector<ImageVertex> out;
    ImageGeometry::Build(shape, rect, SpriteFrame{}, out);
    EXPECT_NEAR(Area(out), c.fill * rect.x * rect.y, 1e-1f);
    // An empty list has a centroid of zero, which would turn into an offset of -0.5 below, so the
    // test has to stop here.
    if (c.fill <= 0.0f) {
        EXPECT_TRUE(out.empty());
        return;
    }
    // Measured from the centre and divided by the sides. The lower left quarter has its centroid
    // at (50, 25); less (100, 50) that is (-50, -25), and over (200, 100) it is (-0.25, -0.25).
    const glm::vec2 offset = (Centroid(out) - rect * 0.5f) / rect;
    EXPECT_NEAR(offset.x, c.centroid.x, 1e-3f);
    EXPECT_NEAR(offset.y, c.centroid.y, 1e-3f);
    // The texture follows the points: u runs left to right, v from the bottom (1) to the top (0).
    for (const ImageVertex& p : out) {
        EXPECT_NEAR(p.uv.x, p.position.x / rect.x, 1e-5f);
        EXPECT_NEAR(p.uv.y, 1.0f - p.position.y / rect.y, 1e-5f);
    }
}

// Clockwise from the bottom heads for the left side, so a quarter covers the lower left and a half
// covers the left half, centred at (-0.25, 0). Each origin is tried both ways, because a swapped
// direction keeps the area and shows up just in the centroid. A full turn is centred whatever the
// origin.
INSTANTIATE_TEST_SUITE_P(ImageGeometry, RadialFill,
    ::testing::Values(
        RadialCase{"empty", 0, true, 0.0f, {0, 0}},
        RadialCase{"bottom_clockwise_quarter", 0, true, 0.25f, {-0.25f, -0.25f}},
        RadialCase{"bottom_counter_quarter", 0, false, 0.25f, {0.25f, -0.25f}},
        RadialCase{"right_clockwise_quarter", 1, true, 0.25f, {0.25f, -0.25f}},
        RadialCase{"right_counter_quarter", 1, false, 0.25f, {0.25f, 0.25f}},
        RadialCase{"top_clockwise_quarter", 2, true, 0.25f, {0.25f, 0.25f}},
        RadialCase{"top_counter_quarter", 2, false, 0.25f, {-0.25f, 0.25f}},
        RadialCase{"left_clockwise_quarter", 3, true, 0.25f, {-0.25f, 0.25f}},
        RadialCase{"left_counter_quarter", 3, false, 0.25f, {-0.25f, -0.25f}},
        RadialCase{"bottom_clockwise_half", 0, true, 0.5f, {-0.25f, 0}},
        RadialCase{"bottom_counter_half", 0, false, 0.5f, {0.25f, 0}},
        RadialCase{"right_clockwise_half", 1, true, 0.5f, {0, -0.25f}},
        RadialCase{"right_counter_half", 1, false, 0.5f, {0, 0.25f}},
        RadialCase{"top_clockwise_half", 2, true, 0.5f, {0.25f, 0}},
        RadialCase{"top_counter_half", 2, false, 0.5f, {-0.25f, 0}},
        RadialCase{"left_clockwise_half", 3, true, 0.5f, {0, 0.25f}},
        RadialCase{"left_counter_half", 3, false, 0.5f, {0, -0.25f}},
        RadialCase{"top_clockwise_full", 2, true, 1.0f, {0, 0}},
        RadialCase{"left_counter_full", 3, false, 1.0f, {0, 0}}),
    [](const auto& info) { return info.param.name; });

struct AspectCase {
    std::string name;
    glm::vec2 rect, sprite;
    // Lower left corner in x and y, then width and height in z and w.
    glm::vec4 drawn;
};

class PreserveAspect : public ::testing::TestWithParam<AspectCase> {};

TEST_P(PreserveAspect, LetterboxesTheSpriteInTheMiddle) {
    const AspectCase& c = GetParam();
    SpriteFrame frame;
    frame.size = c.sprite;
    ImageShape shape;
    shape.preserveAspect = true;
    std::vector<ImageVertex> out;
    ImageGeometry::Build(shape, c.rect, frame, out);
    ASSERT_EQ(out.size(), 6u);
    const std::vector<float> xs = Distinct(out, 0), ys = Distinct(out, 1);
    EXPECT_EQ(xs, (std::vector<float>{c.drawn.x, c.drawn.x + c.drawn.z}));
    EXPECT_EQ(ys, (std::vector<float>{c.drawn.y, c.drawn.y + c.drawn.w}));
}

// The smaller of the two side ratios sets the size, and the space left over is halved.
// "wide_in_tall" fits 128 x 64 to a width of 100, so it is 50 high and starts at (300 - 50) / 2 =
// 125. A sprite of size 0 has no proportions to keep and fills the rectangle.
INSTANTIATE_TEST_SUITE_P(ImageGeometry, PreserveAspect,
    ::testing::Values(
        AspectCase{"square_in_wide", {200, 100}, {64, 64}, {50, 0, 100, 100}},
        AspectCase{"square_in_tall", {100, 300}, {64, 64}, {0, 100, 100, 100}},
        AspectCase{"wide_in_tall", {100, 300}, {128, 64}, {0, 125, 100, 50}},
        AspectCase{"tall_in_wide", {300, 100}, {32, 64}, {125, 0, 50, 100}},
        AspectCase{"no_sprite_size_fills", {80, 40}, {0, 0}, {0, 0, 80, 40}}),
    [](const auto& info) { return info.param.name; });

TEST(ImageGeometry, LinearFillsCropTheTextureFromTheirOrigin) {
    ImageShape shape;
    shape.type = ImageType::Filled;
    shape.fillAmount = 0.25f;
    std::vector<ImageVertex> out;
    shape.fillMethod = FillMethod::Horizontal;
    // Origin 1 is the right side for a horizontal fill, so a quarter of 100 covers x from 75 to
    // 100. It shows that same part of the texture, u from 0.75 to 1, and not the whole sprite
    // squeezed.
    shape.fillOrigin = 1;
    ImageGeometry::Build(shape, {100, 10}, SpriteFrame{}, out);
    EXPECT_EQ(Distinct(out, 0), (std::vector<float>{75, 100}));
    for (const ImageVertex& p : out)
        EXPECT_NEAR(p.uv.x, p.position.x / 100.0f, 1e-6f);
    // Start from an empty list, so that just the vertical shape is measured.
    out.clear();
    shape.fillMethod = FillMethod::Vertical;
    // Origin 0 is the bottom for a vertical fill. The strip from 0 to 25 samples v from 1 down to
    // 0.75.
    shape.fillOrigin = 0;
    ImageGeometry::Build(shape, {10, 100}, SpriteFrame{}, out);
    EXPECT_EQ(Distinct(out, 1), (std::vector<float>{0, 25}));
    for (const ImageVertex& p : out)
        EXPECT_NEAR(p.uv.y, 1.0f - p.position.y / 100.0f, 1e-6f);
}

struct OutlineCase {
    std::string name;
    glm::vec2 rect;
    float width;
    ImageType type;
    // The rectangle's area less that of the hole inside the frame.
    float area;
    std::vector<float> xs;
};

class OutlineGeometry : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineGeometry, DrawsAFrameOfItsWidthInsideTheRectangle) {
    const OutlineCase& c = GetParam();
    ImageShape shape;
    shape.type = c.type;
    shape.fillAmount = 0.3f; // an outline ignores the fill
    shape.outline = true;
    shape.outlineWidth = c.width;
    std::vector<ImageVertex> out;
    ImageGeometry::Build(shape, c.rect, PanelFrame(), out);
    EXPECT_NEAR(Area(out), c.area, 1e-3f);
    // Without triangles the centroid is zero and not the rectangle's centre, so the zero and
    // negative widths stop at the area check.
    if (!out.empty()) {
        EXPECT_EQ(Distinct(out, 0), c.xs);
        // The frame is centred: nothing is drawn off to one side.
        EXPECT_NEAR(Centroid(out).x, c.rect.x * 0.5f, 1e-3f);
        EXPECT_NEAR(Centroid(out).y, c.rect.y * 0.5f, 1e-3f);
        // The factor 0.5 is the sprite's right edge in the texture, so u grows evenly across the
        // rectangle and the border of PanelFrame plays no part.
        for (const ImageVertex& p : out) // the sprite spans the whole rectangle
            EXPECT_NEAR(p.uv.x, p.position.x / c.rect.x * 0.5f, 1e-6f);
    }
}

// The width comes off on both sides: 4 on 100 x 50 leaves a hole of 92 x 42, so 5000 - 3864 = 1136
// is drawn. A width of 30 on 40 x 20 leaves no hole, and the frame must then cover the rectangle
// once, 800, without overlapping itself. The sliced and filled rows share one result, as an
// outline takes precedence over the image type.
INSTANTIATE_TEST_SUITE_P(ImageGeometry, OutlineGeometry,
    ::testing::Values(
        OutlineCase{"thin", {100, 50}, 4, ImageType::Simple, 100 * 50 - 92 * 42, {0, 4, 96, 100}},
        OutlineCase{"sliced_type_too", {100, 50}, 8, ImageType::Sliced, 100 * 50 - 84 * 34, {0, 8, 92, 100}},
        OutlineCase{"filled_type_too", {100, 50}, 8, ImageType::Filled, 100 * 50 - 84 * 34, {0, 8, 92, 100}},
        OutlineCase{"wider_than_half_fills", {40, 20}, 30, ImageType::Simple, 40 * 20, {0, 40}},
        OutlineCase{"zero_draws_nothing", {100, 50}, 0, ImageType::Simple, 0, {}},
        OutlineCase{"negative_draws_nothing", {100, 50}, -3, ImageType::Simple, 0, {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
