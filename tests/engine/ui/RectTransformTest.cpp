/*
 * Checks that rect transforms in a live scene keep their rectangles, anchored positions and world
 * corners in step when a parent's size, a pivot, a scale, a rotation or the parent itself changes.
 * The tests hang children under one shared root, change something, and read the results back from
 * the children without a layout call in between. Expected numbers are worked out from the root's
 * 400 x 200 rectangle.
 */
#include "UiFixture.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Exceptions.h"

namespace Engine::UiTest {
namespace {

class RectTransformTest : public UiFixture {
protected:
    RectTransformTest() {
        GameObject* root = _scene->CreateGameObject("Root");
        _root = root->AddComponent<RectTransform>();
        // With the pivot in the centre this gives the root the local rectangle x -200..200, y
        // -100..100 that the numbers below start from.
        _root->SetSizeDelta({400, 200});
    }
    RectTransform* _root;
};

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSize) {
    RectTransform* panel = MakeRect(_root, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    RectTransform* corner = MakeRect(panel, "Corner", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}});

    _root->SetSizeDelta({600, 300});

    // The panel becomes 600 - 20 = 580 by 300 - 20 = 280, so its top-right corner is at (290,
    // 140). The child's pivot sits 5 units inside that, at (285, 135).
    EXPECT_EQ(panel->GetRect(), Rect(-290, -140, 580, 280));
    EXPECT_EQ(panel->SizeDelta(), glm::vec2(-20, -20));
    // The corner keeps its anchored position against the grown panel's top-right corner.
    EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-5, -5));
    EXPECT_FLOAT_EQ(corner->LocalPosition().x, 285);
    EXPECT_FLOAT_EQ(corner->LocalPosition().y, 135);
    const auto corners = corner->GetWorldCorners();
    // Index 2 is the top-right corner and index 0 the bottom-left one. The pivot is (1, 1), so the
    // top-right corner falls on the pivot, and the other lies 30 units back on each axis.
    EXPECT_FLOAT_EQ(corners[2].x, 285);
    EXPECT_FLOAT_EQ(corners[2].y, 135);
    EXPECT_FLOAT_EQ(corners[0].x, 255);
    EXPECT_FLOAT_EQ(corners[0].y, 105);
}

TEST_F(RectTransformTest, PivotChangeKeepsTheAnchoredPositionAndMovesTheRectangle) {
    RectTransform* box = MakeRect(_root, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}});
    // The pivot point stays at (10, 20) in the parent while the box moves around it: it covered x
    // -40..60 before and covers x 10..110 after.
    box->SetPivot({0, 0});
    EXPECT_EQ(box->AnchoredPosition(), glm::vec2(10, 20));
    EXPECT_EQ(box->GetRect(), Rect(0, 0, 100, 50));
    const auto corners = box->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 10);
    EXPECT_FLOAT_EQ(corners[0].y, 20);
}

TEST_F(RectTransformTest, WorldCornersFollowScaleAndRotationOfTheParents) {
    _root->SetLocalScale({2, 2, 1});
    _root->SetLocalPosition({100, 0, 0});
    RectTransform* box = MakeRect(_root, "Box", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    // Bottom-left anchor of a 400 x 200 parent centred on its pivot.
    auto corners = box->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 100 - 400);
    EXPECT_FLOAT_EQ(corners[0].y, -200);
    EXPECT_FLOAT_EQ(corners[2].x, 100 - 400 + 20);
    _root->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    corners = box->GetWorldCorners();
    // A quarter turn about z maps local (x, y) to (-y, x), scaled by 2.
    EXPECT_NEAR(corners[0].x, 100 + 200, 1e-3);
    // Scaling takes the corner (-200, -100) to (-400, -200), the turn takes that to (200, -400),
    // and the root's position adds 100 to x. The tolerance is needed because the cosine of a
    // quarter turn is not exactly zero in floats.
    EXPECT_NEAR(corners[0].y, -400, 1e-3);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdge) {
    RectTransform* bar = MakeRect(_root, "Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}});
    bar->SetSizeWithCurrentAnchors(0, 300);
    EXPECT_FLOAT_EQ(bar->GetRect().width, 300);
    EXPECT_FLOAT_EQ(bar->SizeDelta().x, -100);

    RectTransform* side = MakeRect(_root, "Side");
    // Edge 2 is the top, which lies at y = 100, so the rectangle spans 40 to 90.
    side->SetInsetAndSizeFromParentEdge(2, 10, 50);  // 10 below the top, 50 tall
    const Rect inParent = RectMath::RectInParent(_root->GetRect(), side->Anchoring());
    EXPECT_FLOAT_EQ(inParent.y + inParent.height, 90);
    EXPECT_FLOAT_EQ(inParent.height, 50);
    EXPECT_THROW(side->SetSizeWithCurrentAnchors(2, 1), ArgumentOutOfRangeException);
}

TEST_F(RectTransformTest, ReparentingUnderAnotherSizeResizesStretchedDescendants) {
    RectTransform* other = MakeRect(_root, "Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    RectTransform* panel = MakeRect(_root, "Panel", Stretch());
    RectTransform* fill = MakeRect(panel, "Fill", Stretch());
    panel->SetParent(other, false);
    // Puts the panel's pivot back on its anchor point, so the check below depends only on the new
    // parent's size. The fill is not touched here, so its new size must have come down through the
    // panel.
    panel->SetAnchoredPosition({0, 0});
    EXPECT_EQ(panel->GetRect(), Rect(-50, -50, 100, 100));
    EXPECT_EQ(fill->GetRect(), Rect(-50, -50, 100, 100));
    EXPECT_EQ(fill->AnchoredPosition(), glm::vec2(0, 0));
}

} // namespace
} // namespace Engine::UiTest
