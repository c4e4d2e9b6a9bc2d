/*
 * Checks how a canvas turns a screen size into a scale factor, a rectangle in canvas units and
 * world corners, for overlay, camera and world space modes. The scaler's arithmetic is tested
 * first on its own, from a table of screens. The canvas tests then change the static screen size
 * or the render mode and read the resulting layout back, including the trip from a screen point to
 * a local point and back. The fixture's screen starts at 1000 x 2000, which the expected corners
 * rely on.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "tests/support/LogCapture.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UiTest {
namespace {

struct ScalerCase {
    const char* name;
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float expected;
};

class CanvasScalerFactor : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerFactor, ScalesWithScreenSize) {
    CanvasScaler scaler;
    scaler.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchMode(GetParam().mode);
    scaler.SetMatchWidthOrHeight(GetParam().match);
    // The factor comes from screen / reference per side. For 540 x 1920 that is 0.5 in width and 1
    // in height, and the match value picks between them: 0 takes the width, 1 the height.
    EXPECT_NEAR(scaler.ComputeScaleFactor(GetParam().screen), GetParam().expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerFactor,
    ::testing::Values(ScalerCase{"reference_screen", {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},
                      ScalerCase{"match_width", {540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
                      ScalerCase{"match_height", {540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
                      // Half the width at the same height, blended halfway in log space: 2^-0.5.
                      ScalerCase{"match_half", {540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.70710678f},
                      ScalerCase{"expand_takes_smaller", {2160, 1920}, ScreenMatchMode::Expand, 0, 1},
                      ScalerCase{"shrink_takes_larger", {2160, 1920}, ScreenMatchMode::Shrink, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScaler, RejectsAnEmptyReferenceResolution) {
    CanvasScaler scaler;
    // One zero side is enough to be refused, since the factor is a ratio to the reference size.
    EXPECT_THROW(scaler.SetReferenceResolution({0, 100}), ArgumentException);
    EXPECT_THROW(scaler.SetScaleFactor(0), ArgumentException);
}

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, OverlayCanvasCoversTheScreenInReferenceUnits) {
    Canvas* canvas = MakeCanvas("Hud");
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({500, 1000});
    // 1000 / 500 and 2000 / 1000 agree on 2. The rectangle is measured in reference units, while
    // the world corners of an overlay canvas are in screen pixels.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    RectTransform* rect = canvas->GetRectTransform();
    EXPECT_EQ(rect->GetRect().Size(), glm::vec2(500, 1000));
    auto corners = rect->GetWorldCorners();
    EXPECT_EQ(corners[0], glm::vec3(0, 0, 0));
    EXPECT_EQ(corners[2], glm::vec3(1000, 2000, 0));

    // Now the sides disagree, 2000 / 500 = 4 against 2000 / 1000 = 2, and the scaler's default
    // match follows the width. Dividing the screen by 4 leaves 500 x 500 units, with no call on
    // the canvas itself.
    Canvas::SetScreenSize({2000, 2000});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4);
    EXPECT_EQ(rect->GetRect().Size(), glm::vec2(500, 500));
    corners = rect->GetWorldCorners();
    EXPECT_EQ(corners[2], glm::vec3(2000, 2000, 0));
}

TEST_F(CanvasTest, StretchedChildOfAnOverlayCanvasFollowsAScreenResize) {
    Canvas* canvas = MakeCanvas("Hud");
    // Anchored to both top corners with a width delta of 0, the bar takes the full parent width
    // and hangs 100 units down from the top edge.
    RectTransform* bar = MakeRect(canvas, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    Canvas::SetScreenSize({800, 600});
    const auto corners = bar->GetWorldCorners();
    // Corners run from bottom left clockwise, so 1 is the top left and 3 the bottom right. On an
    // 800 x 600 screen the bar spans y from 500 to 600.
    EXPECT_EQ(corners[1], glm::vec3(0, 600, 0));
    EXPECT_EQ(corners[3], glm::vec3(800, 500, 0));
}

TEST_F(CanvasTest, ScreenPointToLocalPointOnAnOverlayCanvas) {
    Canvas* canvas = MakeCanvas("Hud");
    RectTransform* box = MakeRect(canvas, "Box", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50}});
    glm::vec2 local;
    // No camera is passed for an overlay canvas, because its world units are already pixels. The
    // pivot is the box's lower left corner at (100, 200), so (110, 230) becomes (10, 30).
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {110, 230}, nullptr, local));
    EXPECT_EQ(local, glm::vec2(10, 30));
    // A point outside the rectangle still maps; only containment says no.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {90, 190}, nullptr, local));
    EXPECT_EQ(local, glm::vec2(-10, -10));
    // (150, 250) is exactly the upper right corner: 100 + 50 and 200 + 50. The edge counts as
    // inside, and one pixel further does not.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {150, 250}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {151, 250}, nullptr));
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, box->TransformPoint({10, 30, 0})), glm::vec2(110, 230));
}

TEST_F(CanvasTest, ScreenSpaceCameraCanvasFillsTheCameraView) {
    OrthoTestCamera camera({0, 0, -10}, 5, {1000, 2000});
    Canvas* canvas = MakeCanvas("Hud");
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetPlaneDistance(10);
    canvas->SetWorldCamera(&camera);
    RectTransform* rect = canvas->GetRectTransform();
    EXPECT_EQ(rect->GetRect().Size(), glm::vec2(1000, 2000));
    const auto corners = rect->GetWorldCorners();
    // The half height is the orthographic size 5, and the 1000 / 2000 aspect makes the half width
    // 2.5. The camera at z = -10 with a plane distance of 10 puts the canvas at z = 0.
    EXPECT_NEAR(corners[0].x, -2.5f, 1e-4);
    EXPECT_NEAR(corners[0].y, -5, 1e-4);
    EXPECT_NEAR(corners[2].x, 2.5f, 1e-4);
    EXPECT_NEAR(corners[0].z, 0, 1e-4);

    RectTransform* box = MakeRect(canvas, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 100}});
    glm::vec2 local;
    // The box's centre pivot sits at pixel (500 + 100, 1000), so (620, 1010) is (20, 10) from it.
    // The canvas is shrunk to 10 world units for 2000 pixels, so the mapping must go through the
    // camera, and the looser tolerance allows for that.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {620, 1010}, &camera, local));
    EXPECT_NEAR(local.x, 20, 1e-2);
    EXPECT_NEAR(local.y, 10, 1e-2);
    const glm::vec2 screen = RectTransformUtility::WorldToScreenPoint(&camera, box->TransformPoint({20, 10, 0}));
    EXPECT_NEAR(screen.x, 620, 1e-2);
    EXPECT_NEAR(screen.y, 1010, 1e-2);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {640, 1040}, &camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {500, 1000}, &camera));
}

TEST_F(CanvasTest, WorldSpaceCanvasKeepsItsOwnPlacement) {
    Canvas* canvas = MakeCanvas("Sign");
    canvas->SetRenderMode(RenderMode::WorldSpace);
    RectTransform* rect = canvas->GetRectTransform();
    rect->SetSizeDelta({2, 1});
    rect->SetPosition({5, 0, 3});
    // A screen resize must leave the position and size of a world space canvas as they were set.
    Canvas::SetScreenSize({640, 480});
    EXPECT_EQ(rect->Position(), glm::vec3(5, 0, 3));
    EXPECT_EQ(rect->GetRect().Size(), glm::vec2(2, 1));
}

TEST_F(CanvasTest, SortingFollowsOverrideOfNestedCanvases) {
    Canvas* root = MakeCanvas("Root", 3);
    RectTransform* panel = MakeRect(root, "Panel");
    auto* nested = panel->GetGameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    // Until it overrides sorting, a nested canvas reports the order of its root.
    EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(9);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 9);
}

TEST_F(CanvasTest, CanvasWithoutRectTransformIsReportedAndLeftAlone) {
    // The capture has to exist before AddComponent, which is where the error is logged.
    Tarnvale::Testing::LogCapture log;
    GameObject* object = _scene->CreateGameObject("Plain");
    object->AddComponent<Canvas>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Canvas on 'Plain' needs a RectTransform"));
    // A screen change still reaches canvases, so one without a rectangle must get through it
    // unharmed and unmoved.
    EXPECT_NO_THROW(Canvas::SetScreenSize({640, 480}));
    EXPECT_EQ(object->GetTransform()->Position(), glm::vec3(0, 0, 0));
}

} // namespace
} // namespace Engine::UiTest
