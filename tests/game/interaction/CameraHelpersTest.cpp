/*
 * Checks the camera helpers against a real camera and brain: whether a world point is in view,
 * where it lands on the screen or in a canvas, and when a wait for a camera blend ends. Points are
 * mostly made from viewport coordinates, so the expected results follow from the screen size. The
 * blend tests add virtual cameras of rising priority and step the loop by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/CameraStage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/cameras/CameraBrainExtension.h"
#include "game/interaction/cameras/CameraExtension.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

/// A camera at the origin looking along +Z.
struct CameraFixture : Testing::RenderFixture {
    Engine::Camera* camera = Object("GameCamera")->AddComponent<Engine::Camera>();

    /// The world point at viewport (x, y) and `depth` in front.
    glm::vec3 AtViewport(float x, float y, float depth) const { return camera->ViewportToWorldPoint({x, y, depth}); }
};

// A row gives viewport x and y and the depth; a depth of zero or less stands for a point on the
// axis behind the camera, where x and y are not used.
struct VisibilityCase {
    std::string name;
    glm::vec3 viewport;
    bool visible;
};

class Visibility : public testing::TestWithParam<VisibilityCase> {};

TEST_P(Visibility, NeedsTheViewportAndPositiveDepth) {
    CameraFixture f;
    const VisibilityCase& row = GetParam();
    // On the camera's axis behind it, a point projects to the viewport centre at negative depth.
    const glm::vec3 point = row.viewport.z > 0.0f ? f.AtViewport(row.viewport.x, row.viewport.y, row.viewport.z)
                                                   : glm::vec3(0, 0, row.viewport.z);
    EXPECT_EQ(CameraExtension::IsWorldPointVisible(*f.camera, point), row.visible);
}

// The edge itself counts as visible: 1.0 is in and 1.01 is out. The two rows behind the camera
// project to the centre, so only their depth can rule them out.
INSTANTIATE_TEST_SUITE_P(CameraExtension, Visibility,
                         testing::Values(VisibilityCase{"centre", {0.5f, 0.5f, 10}, true},
                                         VisibilityCase{"right_edge", {1.0f, 0.5f, 10}, true},
                                         VisibilityCase{"past_the_right_edge", {1.01f, 0.5f, 10}, false},
                                         VisibilityCase{"below", {0.5f, -0.01f, 10}, false},
                                         VisibilityCase{"behind", {0.5f, 0.5f, -10}, false},
                                         VisibilityCase{"just_behind", {0.5f, 0.5f, -0.01f}, false}),
                         [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

TEST(CameraExtension, WorldToScreenDropsTheDepth) {
    CameraFixture f;
    const glm::vec2 screen = CameraExtension::WorldToScreen(*f.camera, {0, 0, 10});
    // A point on the camera's axis lands in the middle of the 1280 by 720 screen.
    EXPECT_NEAR(screen.x, 640.0f, 0.01f);
    EXPECT_NEAR(screen.y, 360.0f, 0.01f);
}

TEST(CameraExtension, WorldToUiSpaceGoesIntoTheCanvasRectangleOrZero) {
    CameraFixture f;
    Engine::GameObject* overlayObject = f.Object("Overlay");
    auto* overlayRect = overlayObject->AddComponent<Engine::RectTransform>();
    // As large as the screen, so one canvas unit is one pixel.
    overlayRect->SetSizeDelta({1280, 720});
    auto* overlay = overlayObject->AddComponent<Engine::Canvas>();
    overlay->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    // Screen pixels on an overlay: a quarter of the screen apart is 320 canvas units apart.
    const glm::vec2 right = CameraExtension::WorldToUiSpace(*f.camera, *overlay, f.AtViewport(0.75f, 0.5f, 10));
    const glm::vec2 centre = CameraExtension::WorldToUiSpace(*f.camera, *overlay, f.AtViewport(0.5f, 0.5f, 10));
    // The difference is compared so that the rectangle's origin does not matter: (0.75 - 0.5) *
    // 1280 = 320.
    EXPECT_NEAR(right.x - centre.x, 320.0f, 0.5f);
    EXPECT_NEAR(right.y - centre.y, 0.0f, 0.5f);
    // Zero is also the answer for a point that cannot be placed, so this rules out that fallback.
    EXPECT_NE(right, glm::vec2(0.0f));

    // A world canvas behind its camera cannot take the point.
    Engine::GameObject* behindObject = f.Object("Behind", {0, 0, -10});
    // The camera looks along +Z from the origin and the canvas lies at z = -10, so a ray through
    // the point never meets the canvas plane.
    behindObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
    auto* behind = behindObject->AddComponent<Engine::Canvas>();
    behind->SetRenderMode(Engine::RenderMode::WorldSpace);
    behind->SetWorldCamera(f.camera);
    EXPECT_EQ(CameraExtension::WorldToUiSpace(*f.camera, *behind, f.AtViewport(0.75f, 0.5f, 10)), glm::vec2(0.0f));
}

TEST(CameraBrainExtension, ABrainThatIsNotBlendingEndsWithoutYielding) {
    CameraFixture f;
    // Never stepped: the wait must be over by the time the call returns.
    Testing::LoopStepper loop;
    auto* brain = f.camera->GetGameObject()->AddComponent<Engine::CameraBrain>();
    f.Object("Vcam")->AddComponent<Engine::VirtualCamera>();
    EXPECT_TRUE(CameraBrainExtension::WaitForBlendCompletionAsync(*brain, {}).IsCompleted());
}

TEST(CameraBrainExtension, ABlendEndsTheWaitOnTheFrameItCompletes) {
    CameraFixture f;
    Testing::LoopStepper loop{0.1f};
    Engine::RenderSystem render{loop.Loop()};
    auto* brain = f.camera->GetGameObject()->AddComponent<Engine::CameraBrain>();
    // With frames of 0.1 s the blend stands at 0.1, 0.2 and 0.3 s, so the third frame is the first
    // to pass 0.25 s.
    brain->SetDefaultBlend({Engine::CameraBlendStyle::Linear, 0.25f, {}});
    f.Object("A")->AddComponent<Engine::VirtualCamera>()->SetPriority(10);
    // Makes the first camera live before the second exists, so the second has something to blend
    // from.
    brain->ManualUpdate();
    f.Object("B", {5, 0, 0})->AddComponent<Engine::VirtualCamera>()->SetPriority(20);
    Engine::Task<> wait = CameraBrainExtension::WaitForBlendCompletionAsync(*brain, {});
    // Three frames of 0.1 s end the blend in the third frame's camera update, after its Update.
    loop.Step(3);
    EXPECT_FALSE(wait.IsCompleted());
    // The fourth frame's Update is the first that can see the finished blend, so the wait ends one
    // frame after the camera has arrived.
    loop.Step();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(brain->IsBlending());
}

} // namespace
} // namespace Tarnvale::Gameplay::Interaction
