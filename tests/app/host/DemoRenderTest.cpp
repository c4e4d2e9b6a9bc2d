/*
 * Runs the demo scene once for the whole suite, headless for 12 frames, and checks the saved
 * screenshot by the colour of its pixels. The loaded picture and the still living host are shared
 * statics: tests find objects in the host's scene, turn their positions or canvas corners into
 * screen points and sample the picture there. The last two tests send pointer input to the same
 * host, which changes the live scene but not the picture. The player's colour test therefore has
 * to run before the one that walks the player away.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <memory>

#include "app/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/demo/DemoGame.h"
#include "tests/app/demo/DemoHud.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale::App;

namespace {

struct Pixel {
    int r, g, b;
};

/// The demo scene run headless for a few frames with a picture taken through the offscreen
/// GL context (no display needed), then the PNG read back.
class DemoRender : public ::testing::Test {
protected:
    // The outcome is kept in exitCode and pixels rather than asserted here, so each test that
    // samples the picture first asserts that pixels is not null.
    static void SetUpTestSuite() {
        dir = std::make_unique<Tarnvale::Testing::TempDir>();
        AppOptions options;
        options.Headless = true;
        options.Frames = 12;
        // The demo scene is laid out for a landscape screen.
        options.Width = 1280;
        options.Height = 720;
        options.Screenshot = dir->Path() / "demo.png";
        options.Content = Tarnvale::Testing::SourceDir() / "content";
        options.DataDir = dir->Path() / "data";
        host = std::make_unique<AppHost>(options);
        game = std::make_unique<DemoGame>();
        exitCode = host->Run(*game);
        // The final 3 asks stb for RGB whatever the file holds, so At can count on three bytes a
        // pixel; channels receives the file's own count.
        pixels = stbi_load(options.Screenshot->string().c_str(), &width, &height, &channels, 3);
    }
    // The game goes before the host that ran it, and the temporary directory last, because the
    // host was given paths inside it.
    static void TearDownTestSuite() {
        stbi_image_free(pixels);
        game.reset();
        host.reset();
        dir.reset();
    }

    // Null when the Demo scene is not there. The helpers below use the result unchecked, so they
    // need a path that exists.
    static Engine::GameObject* Find(const char* path) {
        Engine::Scene* scene = host->Scenes().GetSceneByName("Demo");
        return scene ? scene->Find(path) : nullptr;
    }
    /// The pixel at a screen point (origin bottom left, as the engine counts).
    static Pixel At(glm::vec2 screen) {
        // Points outside the picture are clamped to its edge. Picture rows run from the top, so y
        // is turned over: with 720 rows, screen y 0 reads row 719.
        const int x = std::clamp(int(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - int(screen.y), 0, height - 1);
        // Rows are packed with no padding: at width 1280, column 2 of row 1 starts at byte (1280 +
        // 2) * 3 = 3846.
        const unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    static glm::vec2 ScreenOf(const char* objectPath) {
        return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(Find(objectPath)->GetTransform()->Position()));
    }
    /// Counts near-white pixels inside a canvas rectangle (overlay: world corners are pixels).
    static int WhitePixelsIn(const char* objectPath) {
        // Corners 0 and 2 serve as the bottom left and top right; the loops leave out the far
        // edges.
        const auto corners = dynamic_cast<Engine::RectTransform*>(Find(objectPath)->GetTransform())->GetWorldCorners();
        int count = 0;
        for (int y = int(corners[0].y); y < int(corners[2].y); ++y)
            for (int x = int(corners[0].x); x < int(corners[2].x); ++x) {
                const Pixel p = At({float(x), float(y)});
                // The comparison adds 0 or 1; all three channels must pass 220, so a bright but
                // coloured pixel is not counted.
                count += p.r > 220 && p.g > 220 && p.b > 220;
            }
        return count;
    }

    // Static because gtest makes a new fixture object for each test, while the run and its picture
    // have to outlast them all.
    static inline std::unique_ptr<Tarnvale::Testing::TempDir> dir;
    static inline std::unique_ptr<AppHost> host;
    static inline std::unique_ptr<DemoGame> game;
    static inline int exitCode = -1;
    static inline unsigned char* pixels = nullptr;
    static inline int width = 0, height = 0, channels = 0;
};

TEST_F(DemoRender, WritesAPictureOfTheWindowSize) {
    EXPECT_EQ(exitCode, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
}

TEST_F(DemoRender, ThePlayerCapsuleIsBlueWhereTheCameraSeesIt) {
    ASSERT_NE(pixels, nullptr);
    const Pixel p = At(ScreenOf("Player"));
    // Channels are compared with each other, not with fixed colours, so a change in brightness
    // alone matters less than one in hue.
    EXPECT_GT(p.b, p.r + 60) << p.r << "," << p.g << "," << p.b;
    EXPECT_GT(p.b, p.g + 30) << p.r << "," << p.g << "," << p.b;
}

TEST_F(DemoRender, TheSawmillRoofAndTheGroundAreDrawnInTheirColours) {
    ASSERT_NE(pixels, nullptr);
    const Pixel roof = At(ScreenOf("Sawmill/Roof") + glm::vec2(0.0f, 25.0f));
    EXPECT_GT(roof.r, roof.g + 30) << roof.r << "," << roof.g << "," << roof.b;
    // Between the player and the rocks, off the road: grass.
    const glm::vec3 grass = Engine::Camera::Main()->WorldToScreenPoint({-3.0f, 0.0f, -1.0f});
    const Pixel ground = At(glm::vec2(grass));
    EXPECT_GT(ground.g, ground.r) << ground.r << "," << ground.g << "," << ground.b;
    EXPECT_GT(ground.g, ground.b) << ground.r << "," << ground.g << "," << ground.b;
}

TEST_F(DemoRender, TheTitleLabelIsWrittenOnItsDarkPanel) {
    ASSERT_NE(pixels, nullptr);
    EXPECT_GT(WhitePixelsIn("Hud/Canvas/TopPanel/Title"), 400);
    const auto panel = dynamic_cast<Engine::RectTransform*>(Find("Hud/Canvas/TopPanel")->GetTransform())->GetWorldCorners();
    // A spot 12 pixels in from the panel's right edge and 40 below its top; a channel sum under
    // 250 means an average below 84.
    const Pixel background = At({panel[2].x - 12.0f, panel[2].y - 40.0f});
    EXPECT_LT(background.r + background.g + background.b, 250);
}

TEST_F(DemoRender, TheButtonIsAGreenFingerSizedBoxWithItsLabel) {
    ASSERT_NE(pixels, nullptr);
    const auto corners = dynamic_cast<Engine::RectTransform*>(Find("Hud/Canvas/BuildButton")->GetTransform())->GetWorldCorners();
    EXPECT_GE(corners[2].x - corners[0].x, 200.0f);
    EXPECT_GE(corners[2].y - corners[0].y, 90.0f);
    const Pixel face = At({corners[0].x + 30.0f, (corners[0].y + corners[2].y) * 0.5f});
    EXPECT_GT(face.g, face.r + 40) << face.r << "," << face.g << "," << face.b;
    EXPECT_GT(face.g, face.b + 40) << face.r << "," << face.g << "," << face.b;
    EXPECT_GT(WhitePixelsIn("Hud/Canvas/BuildButton/Label"), 300);
}

TEST_F(DemoRender, TheCornerMapShowsTheMinimapCamerasPicture) {
    ASSERT_NE(pixels, nullptr);
    const auto corners = dynamic_cast<Engine::RectTransform*>(Find("Hud/Canvas/MapFrame/Map")->GetTransform())->GetWorldCorners();
    // The map camera looks straight down on the road at its centre.
    const Pixel road = At((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    EXPECT_GT(road.r, road.b + 40) << road.r << "," << road.g << "," << road.b;
    const Pixel grass = At({corners[0].x + 20.0f, corners[0].y + 20.0f});
    EXPECT_GT(grass.g, grass.b + 20) << grass.r << "," << grass.g << "," << grass.b;
}

TEST_F(DemoRender, ClickingTheButtonWithThePointerCountsABuild) {
    ASSERT_NE(Find("Hud"), nullptr);
    auto* hud = Find("Hud")->GetComponent<DemoHud>();
    const auto corners = dynamic_cast<Engine::RectTransform*>(Find("Hud/Canvas/BuildButton")->GetTransform())->GetWorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const int before = hud->BuildCount();
    // Down and then up at the same point make one click, and the build is expected only once for
    // the pair.
    host->Events().Process(centre, true);
    host->Events().Process(centre, false);
    EXPECT_EQ(hud->BuildCount(), before + 1);
}

TEST_F(DemoRender, DraggingTheJoystickWithThePointerWalksThePlayer) {
    ASSERT_NE(Find("Player"), nullptr);
    const auto corners = dynamic_cast<Engine::RectTransform*>(Find("Hud/Canvas/Joystick")->GetTransform())->GetWorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const float startX = Find("Player")->GetTransform()->Position().x;
    // Run has already returned, so the loop is stepped by hand. The pointer goes down at the
    // centre, moves 90 pixels right while held, and is released at the end so that the shared host
    // is not left with it down.
    host->Events().Process(centre, true);
    host->Events().Process(centre + glm::vec2(90.0f, 0.0f), true);
    for (int i = 0; i < 10; ++i)
        host->Loop().Step(host->FixedFrameTime());
    host->Events().Process(centre + glm::vec2(90.0f, 0.0f), false);
    EXPECT_GT(Find("Player")->GetTransform()->Position().x, startX + 0.5f);
}

} // namespace
