/*
 * Runs layout groups, the grid and the content size fitter on real objects and compares the
 * resulting rectangles. LayoutFixture supplies a 300 x 400 container; a test adds a group and
 * children to it, forces a rebuild, and reads places back through PlacedIn. The settings and
 * children must be in place before the rebuild, since the expectations describe the state right
 * after it. Linear and grid placement are table-driven, and the single tests cover skipped
 * children, nesting and reported sizes.
 */
#include "UiFixture.h"

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine::UiTest {
namespace {

/// A child's place in its container: from the container's left and top edges, and its size.
struct Placed {
    float left;
    float top;
    float width;
    float height;
};

struct ChildSetup {
    glm::vec2 size;           // its own size before layout
    glm::vec2 preferred{-1};  // LayoutElement preferred sizes (-1: none)
};

struct LinearCase {
    const char* name;
    bool vertical;
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    // Applied to width and height alike, as is expand.
    bool control;
    bool expand;
    std::vector<ChildSetup> children;
    // Parallel to children: entry i is the place of child i.
    std::vector<Placed> expected;
};

class LayoutFixture : public UiFixture {
protected:
    LayoutFixture() {
        _canvas = MakeCanvas("Hud");
        // The anchors coincide, so the last pair is the container's size itself and does not
        // depend on the canvas.
        _container = MakeRect(_canvas, "List", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 400}});
    }

    RectTransform* AddChild(const ChildSetup& setup, const std::string& name) {
        RectTransform* child = MakeRect(_container, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, setup.size});
        // One non-negative size is enough to add the element; the other may stay at -1, as in the
        // {-1, 30} rows of the fitter test.
        if (setup.preferred.x >= 0 || setup.preferred.y >= 0) {
            auto* element = child->GetGameObject()->AddComponent<LayoutElement>();
            element->SetPreferredWidth(setup.preferred.x);
            element->SetPreferredHeight(setup.preferred.y);
        }
        return child;
    }

    // Turns the engine's bottom-up rectangle into distances from the left and top edges. With the
    // container spanning y from -200 to 200, a child at y 130 and 50 high has its top edge at 180,
    // which gives a top of 20.
    Placed PlacedIn(const RectTransform& child) const {
        const Rect outer = _container->GetRect();
        // RectInParent answers in the same space as outer, so the edges can be subtracted
        // directly.
        const Rect inner = RectMath::RectInParent(outer, child.Anchoring());
        return {inner.x - outer.x, (outer.y + outer.height) - (inner.y + inner.height), inner.width, inner.height};
    }

    // The tolerance absorbs float rounding from the trip through anchors and back; index only
    // labels a failure.
    static void ExpectPlaced(const Placed& actual, const Placed& expected, size_t index) {
        EXPECT_NEAR(actual.left, expected.left, 1e-3) << "child " << index;
        EXPECT_NEAR(actual.top, expected.top, 1e-3) << "child " << index;
        EXPECT_NEAR(actual.width, expected.width, 1e-3) << "child " << index;
        EXPECT_NEAR(actual.height, expected.height, 1e-3) << "child " << index;
    }

    Canvas* _canvas;
    RectTransform* _container;
};

class LinearLayout : public LayoutFixture, public ::testing::WithParamInterface<LinearCase> {};

// Middle-centre case: 360 is left inside the padding and the content takes 50 + 5 + 60 = 115, so
// half of the spare 245 puts the first child at 20 + 122.5 = 142.5. With control and expand, each
// child gets its preferred height plus 122.5, so 172.5 and 182.5. Without control the cells keep
// those heights but the children stay 50 and 60 high, and the second still starts at 20 + 172.5 +
// 5 = 197.5.
TEST_P(LinearLayout, PlacesChildren) {
    const LinearCase& c = GetParam();
    // Both directions share this base, so one set of setter calls serves either kind of group.
    HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (c.vertical)
        group = _container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    else
        group = _container->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding(c.padding);
    group->SetSpacing(c.spacing);
    group->SetChildAlignment(c.alignment);
    group->SetChildControlWidth(c.control);
    group->SetChildControlHeight(c.control);
    group->SetChildForceExpandWidth(c.expand);
    group->SetChildForceExpandHeight(c.expand);
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < c.children.size(); ++i)
        children.push_back(AddChild(c.children[i], "Item" + std::to_string(i)));

    // Runs the layout at once, so the rectangles below can be read without waiting for a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);

    for (size_t i = 0; i < children.size(); ++i)
        ExpectPlaced(PlacedIn(*children[i]), c.expected[i], i);
}

// The container is 300 x 400; padding is left, right, top, bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearLayout,
    ::testing::Values(
        LinearCase{"vertical_fixed_sizes_upper_left", true, {10, 10, 20, 20}, 5, TextAnchor::UpperLeft, false, false,
                   {{{100, 50}}, {{80, 60}}}, {{10, 20, 100, 50}, {10, 75, 80, 60}}},
        LinearCase{"vertical_fixed_sizes_middle_center", true, {10, 10, 20, 20}, 5, TextAnchor::MiddleCenter, false,
                   false, {{{100, 50}}, {{80, 60}}}, {{100, 142.5f, 100, 50}, {110, 197.5f, 80, 60}}},
        LinearCase{"vertical_control_and_expand_fills", true, {10, 10, 20, 20}, 5, TextAnchor::UpperLeft, true, true,
                   {{{100, 50}, {0, 50}}, {{80, 60}, {0, 60}}}, {{10, 20, 280, 172.5f}, {10, 197.5f, 280, 182.5f}}},
        LinearCase{"vertical_expand_without_control_spreads_cells", true, {10, 10, 20, 20}, 5, TextAnchor::UpperLeft,
                   false, true, {{{100, 50}}, {{80, 60}}}, {{10, 20, 100, 50}, {10, 197.5f, 80, 60}}},
        LinearCase{"vertical_control_uses_preferred_sizes", true, {0, 0, 0, 0}, 10, TextAnchor::UpperLeft, true, false,
                   {{{100, 50}, {120, 30}}, {{80, 60}, {90, 40}}}, {{0, 0, 120, 30}, {0, 40, 90, 40}}},
        LinearCase{"horizontal_spacing_lower_right", false, {10, 10, 10, 10}, 10, TextAnchor::LowerRight, false, false,
                   {{{50, 40}}, {{70, 30}}}, {{160, 350, 50, 40}, {220, 360, 70, 30}}},
        LinearCase{"horizontal_control_expand_shares_width", false, {0, 0, 0, 0}, 0, TextAnchor::UpperLeft, true, true,
                   {{{50, 40}, {100, 20}}, {{70, 30}, {0, 20}}}, {{0, 0, 200, 400}, {200, 0, 100, 400}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two skipped children come first on purpose: if either were counted, Shown would start at
// least 50 lower.
TEST_F(LayoutFixture, IgnoredAndInactiveChildrenAreLeftOut) {
    auto* group = _container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    RectTransform* hidden = AddChild({{50, 50}}, "Hidden");
    hidden->GetGameObject()->SetActive(false);
    RectTransform* floating = AddChild({{50, 50}}, "Floating");
    floating->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform* shown = AddChild({{50, 50}}, "Shown");
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);
    ExpectPlaced(PlacedIn(*shown), {0, 0, 50, 50}, 0);
    // Position and anchors still hold the values AddChild gave, which shows that the group did not
    // drive this child.
    EXPECT_EQ(floating->AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(floating->AnchorMin(), glm::vec2(0.5f, 0.5f));
}

TEST_F(LayoutFixture, ContentSizeFitterTakesTheGroupsPreferredHeight) {
    auto* group = _container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({0, 0, 10, 10});
    group->SetSpacing(4);
    // With control on, the rows count with their preferred 30 and not their own height of 10.
    group->SetChildControlHeight(true);
    group->SetChildForceExpandHeight(false);
    auto* fitter = _container->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        AddChild({{100, 10}, {-1, 30}}, "Row" + std::to_string(i));
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);
    // Top padding, three rows, two gaps and bottom padding: 118. The width stays at 300 because
    // only the vertical fit was set.
    EXPECT_FLOAT_EQ(_container->GetRect().height, 10 + 30 * 3 + 4 * 2 + 10);
    EXPECT_FLOAT_EQ(_container->GetRect().width, 300);
}

// The row is both a child of the outer group and a group itself, so its preferred height must be
// worked out from A and B before the outer group can size it.
TEST_F(LayoutFixture, NestedGroupReportsItsPreferredSizeToItsParent) {
    auto* outer = _container->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    outer->SetChildControlHeight(true);
    outer->SetChildForceExpandHeight(false);
    RectTransform* row = AddChild({{300, 10}}, "Row");
    auto* inner = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    inner->SetPadding({0, 0, 5, 5});
    inner->SetChildControlHeight(true);
    inner->SetChildForceExpandHeight(false);  // otherwise the row is flexible and takes the free height
    RectTransform* a = MakeRect(row, "A");
    a->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
    RectTransform* b = MakeRect(row, "B");
    b->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(45);
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);
    // Height is the cross axis of a horizontal group, so the tallest child counts and not the sum:
    // 5 + 45 + 5.
    EXPECT_FLOAT_EQ(row->GetRect().height, 55);
    ExpectPlaced(PlacedIn(*row), {0, 0, 300, 55}, 0);
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    TextAnchor alignment;
    // Lists only the cells worth checking; the rest of the five are left unasserted.
    std::vector<std::pair<int, Placed>> expected;  // child index, place
};

class GridLayout : public LayoutFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCells) {
    const GridCase& c = GetParam();
    auto* grid = _container->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetPadding({10, 10, 10, 10});
    grid->SetCellSize({80, 50});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(c.constraint);
    // Has no effect in the flexible case, where three columns are expected.
    grid->SetConstraintCount(2);
    grid->SetStartCorner(c.corner);
    grid->SetChildAlignment(c.alignment);
    std::vector<RectTransform*> children;
    for (int i = 0; i < 5; ++i)
        children.push_back(AddChild({{10, 10}}, "Cell" + std::to_string(i)));
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);
    for (const auto& [index, place] : c.expected)
        ExpectPlaced(PlacedIn(*children[static_cast<size_t>(index)]), place, static_cast<size_t>(index));
}

// Two columns are 80 + 10 + 80 = 170 wide, so centring in 280 starts them at 10 + 55 = 65 and 155.
// Rows are 50 + 5 apart, giving tops of 10, 65 and 120. From the lower right, child 0 takes the
// right-hand cell of the bottom row, (155, 120), and filling goes left and then up, so child 4
// ends in the top row at (155, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        // Three 80-wide columns with 10 spacing fit in 280.
        GridCase{"flexible_fills_rows", GridConstraint::Flexible, 5, GridCorner::UpperLeft, TextAnchor::UpperLeft,
                 {{0, {10, 10, 80, 50}}, {2, {190, 10, 80, 50}}, {4, {100, 65, 80, 50}}}},
        GridCase{"two_columns_centred", GridConstraint::FixedColumnCount, 5, GridCorner::UpperLeft,
                 TextAnchor::UpperCenter, {{0, {65, 10, 80, 50}}, {3, {155, 65, 80, 50}}, {4, {65, 120, 80, 50}}}},
        GridCase{"two_columns_from_lower_right", GridConstraint::FixedColumnCount, 5, GridCorner::LowerRight,
                 TextAnchor::UpperCenter, {{0, {155, 120, 80, 50}}, {1, {65, 120, 80, 50}}, {4, {155, 10, 80, 50}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five cells in two columns need three rows: 2 * 80 + 10 = 170 wide and 3 * 50 + 2 * 5 = 160 high.
// The fitter then gives the container that size in place of 300 x 400.
TEST_F(LayoutFixture, GridReportsItsPreferredSize) {
    auto* grid = _container->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({80, 50});
    grid->SetSpacing({10, 5});
    grid->SetConstraint(GridConstraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    for (int i = 0; i < 5; ++i)
        AddChild({{10, 10}}, "Cell" + std::to_string(i));
    auto* fitter = _container->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    fitter->SetVerticalFit(FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(_container);
    EXPECT_FLOAT_EQ(_container->GetRect().width, 170);
    EXPECT_FLOAT_EQ(_container->GetRect().height, 160);
    // A constraint count below one is rejected with an exception, not clamped.
    EXPECT_THROW(grid->SetConstraintCount(0), ArgumentOutOfRangeException);
}

} // namespace
} // namespace Engine::UiTest
