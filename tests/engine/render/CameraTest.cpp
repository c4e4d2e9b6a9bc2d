/*
 * Checks the conversions between world, viewport and screen space, for both perspective and
 * orthographic cameras. Viewport coordinates run from 0 to 1 across the view, screen coordinates
 * are in pixels, and in both z is the distance along the view direction. A table of camera poses
 * sends a point out and back through the conversions and along a ray. The remaining tests pin down
 * axes, depth signs, texture targets, the choice of main camera and value limits.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using Tarnvale::Testing::ExpectNear;
using Tarnvale::Testing::RenderFixture;

namespace {

struct RoundTripCase {
    const char* name;
    bool orthographic;
    // Vertical field of view in degrees for a perspective camera, orthographic size for the other
    // kind.
    float fovOrSize;
    glm::vec3 cameraPosition;
    glm::vec3 cameraEuler;
    glm::vec3 world;
};

class CameraRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBackGivesThePoint) {
    const RoundTripCase& c = GetParam();
    RenderFixture f;
    auto* camera = f.Object("Camera", c.cameraPosition, c.cameraEuler)->AddComponent<Camera>();
    camera->SetOrthographic(c.orthographic);
    if (c.orthographic)
        camera->SetOrthographicSize(c.fovOrSize);
    else
        camera->SetFieldOfView(c.fovOrSize);

    const glm::vec3 screen = camera->WorldToScreenPoint(c.world);
    // This works because z carries the depth; x and y alone would describe a whole line of world
    // points.
    ExpectNear(camera->ScreenToWorldPoint(screen), c.world);
    const glm::vec3 viewport = camera->WorldToViewportPoint(c.world);
    ExpectNear(camera->ViewportToWorldPoint(viewport), c.world);
    // Ties the two routes together: going by way of the viewport must give the same pixel as going
    // there directly.
    ExpectNear(camera->ViewportToScreenPoint(viewport), screen);

    // The ray through the screen point passes through the world point.
    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // Projects the point onto the ray to find the nearest place on it. This gives the right
    // distance only when the direction has unit length.
    const float along = glm::dot(c.world - ray.origin, ray.direction);
    // The tolerance is set explicitly because errors in the ray's direction grow with the distance
    // along it.
    ExpectNear(ray.GetPoint(along), c.world, 2e-3f);
}

// The rows mix pitch and yaw with offset positions, so a swapped axis or a missing translation
// that cancels out at the origin shows up elsewhere.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
    ::testing::Values(
        RoundTripCase{"perspective_at_origin", false, 60.0f, {0, 0, 0}, {0, 0, 0}, {1.5f, -2.0f, 12.0f}},
        RoundTripCase{"perspective_turned_and_raised", false, 40.0f, {5, 10, -8}, {35, 120, 0}, {9.0f, 2.0f, -10.0f}},
        RoundTripCase{"perspective_wide", false, 100.0f, {0, 3, 0}, {10, -45, 0}, {-4.0f, 1.0f, 6.0f}},
        RoundTripCase{"orthographic_at_origin", true, 5.0f, {0, 0, 0}, {0, 0, 0}, {3.0f, -1.0f, 7.0f}},
        RoundTripCase{"orthographic_top_down", true, 20.0f, {0, 50, 0}, {90, 0, 0}, {12.0f, 0.0f, -6.0f}},
        RoundTripCase{"orthographic_tilted", true, 8.0f, {2, 6, -4}, {30, 210, 0}, {-1.0f, 0.5f, -9.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, APointStraightAheadIsAtTheScreenCentreWithItsDistanceAsDepth) {
    RenderFixture f;
    auto* camera = f.Object("Camera", {0, 2, -10})->AddComponent<Camera>();
    const glm::vec3 screen = camera->WorldToScreenPoint({0, 2, 15});
    // Without a target texture the view here is 1280 by 720, so its centre is (640, 360). The
    // depth is 15 - (-10) = 25 world units.
    ExpectNear(screen, {640.0f, 360.0f, 25.0f});
}

TEST(Camera, RightOfTheCameraIsRightOnScreenAndUpIsUp) {
    RenderFixture f;
    auto* camera = f.Object("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(90.0f);
    // With a 90 degree vertical view, a point one unit up at distance one is on the top edge.
    EXPECT_NEAR(camera->WorldToViewportPoint({0, 1, 1}).y, 1.0f, 1e-4f);
    // Compared with the centre only, so the result does not depend on the aspect ratio.
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_LT(camera->WorldToViewportPoint({-1, 0, 5}).x, 0.5f);
}

TEST(Camera, APointBehindTheCameraHasNegativeDepth) {
    RenderFixture f;
    auto* camera = f.Object("Camera")->AddComponent<Camera>();
    // The sign of z is how a caller can tell such a point apart; x and y alone do not say that it
    // is behind.
    EXPECT_LT(camera->WorldToViewportPoint({0.1f, 0.1f, -3.0f}).z, 0.0f);
}

TEST(Camera, OrthographicRaysArePerpendicularToTheView) {
    RenderFixture f;
    auto* camera = f.Object("Camera", {0, 0, 0}, {0, 90, 0})->AddComponent<Camera>();
    camera->SetOrthographic(true);
    const Ray corner = camera->ScreenPointToRay({0.0f, 0.0f});
    // Even at the corner pixel the ray runs along the view, which a yaw of 90 degrees turns from
    // +Z to +X. A perspective ray would spread outward there.
    ExpectNear(corner.direction, {1.0f, 0.0f, 0.0f});
}

TEST(Camera, ARenderTextureCameraMeasuresItsTexture) {
    RenderFixture f;
    auto* camera = f.Object("Minimap")->AddComponent<Camera>();
    camera->SetTargetTexture("minimap");
    camera->SetTargetTextureSize({256.0f, 128.0f});
    EXPECT_EQ(camera->PixelSize(), glm::vec2(256.0f, 128.0f));
    // Half of the texture's 256 pixels; measured by the screen it would be 640.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 128.0f, 1e-3f);
}

TEST(Camera, MainPrefersTheTaggedCameraAndAllCamerasSortByDepth) {
    RenderFixture f;
    auto* first = f.Object("First")->AddComponent<Camera>();
    auto* tagged = f.Object("Tagged")->AddComponent<Camera>();
    tagged->GetGameObject()->SetTag("MainCamera");
    // The raised depth moves the first camera behind the tagged one, against the order of
    // creation, because the list is sorted by ascending depth.
    first->SetDepth(5.0f);
    EXPECT_EQ(Camera::Main(), tagged);
    ASSERT_EQ(Camera::AllCameras().size(), 2u);
    EXPECT_EQ(Camera::AllCameras().front(), tagged);
    // A disabled camera is passed over despite its tag, and Main() falls back to the untagged one.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
}

TEST(Camera, FieldOfViewAndOrthographicSizeStayInRange) {
    RenderFixture f;
    auto* camera = f.Object("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(500.0f);
    EXPECT_EQ(camera->FieldOfView(), 179.0f);
    camera->SetOrthographicSize(-3.0f);
    // The size must stay positive, but the exact minimum is left open.
    EXPECT_GT(camera->OrthographicSize(), 0.0f);
}

} // namespace
