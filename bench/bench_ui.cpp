/*
 * Times the drawing of a canvas of 500 images into an offscreen window and reports draw calls and
 * allocations beside the time. Textures and their atlases are first written to a temporary folder
 * and loaded back through the content database, as asset files. The images are then laid out in
 * runs that share a texture. Ten frames run untimed before the measured ones, and every frame
 * refreshes the canvases before the renderer draws them.
 */
#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stb_image_write.h>

#include "app/Window.h"
#include "app/gl/RenderTargets.h"
#include "app/gl/UiRenderer.h"
#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/TempDir.h"

using namespace Tarnvale;

namespace {

constexpr int kImages = 500;
constexpr int kTextures = 8;
constexpr int kTextureSize = 64;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Eight 64 x 64 textures, each an atlas of one sliced sprite "Sprite<i>".
void WriteArt(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "content" / "data" / "art");
    std::filesystem::create_directories(root / "art");
    // All bytes are 255, so every texture is opaque white.
    std::vector<unsigned char> rgba(kTextureSize * kTextureSize * 4, 255);
    for (int t = 0; t < kTextures; ++t) {
        const std::string name = "Texture" + std::to_string(t);
        // Texture guids begin with zeros and atlas guids with the letter a, so the two sets cannot
        // clash. The last character runs from 1 to 8; more than nine textures would leave the
        // digits.
        const std::string guid = std::string(31, '0') + char('1' + t);
        const std::string atlasGuid = std::string(31, 'a') + char('1' + t);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(root / "content" / "data" / "art" / (name + ".asset.json"))
            << R"({"type": "Texture", "guid": ")" << guid << R"(", "_file": ")" << name << R"(.png", "_width": 64, "_height": 64})";
        std::ofstream(root / "content" / "data" / "art" / (name + "Atlas.asset.json"))
            << R"({"type": "SpriteAtlas", "guid": ")" << atlasGuid << R"(", "_texture": ")" << guid
            << R"(", "_sprites": [{"_name": "Sprite)" << t
            << R"(", "_rect": {"x": 0, "y": 0, "width": 64, "height": 64}, "_border": {"left": 16, "bottom": 16, "right": 16, "top": 16}}]})";
        stbi_write_png((root / "art" / (name + ".png")).string().c_str(), kTextureSize, kTextureSize, 4, rgba.data(),
                       kTextureSize * 4);
    }
}

// A canvas of 500 images in runs of one texture (eight runs: simple, sliced and radial-filled
// images mixed within each), drawn per iteration through the window's renderer into an
// offscreen frame buffer. The draws should be the texture changes, and a steady canvas allocate nothing.
void BM_CanvasOfImagesDraw(benchmark::State& state) {
    // Set before the window is made, and only if the environment has not chosen a driver.
    if (!SDL_getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Testing::TempDir dir;
    WriteArt(dir.Path());
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::RegisterRenderTypes(components, assets);
    Engine::SceneManager scenes;
    Engine::SpriteLibrary sprites;
    {
        // The database lives only for this block; the sprite library is what remains for drawing.
        Engine::ContentDatabase content(dir.Path() / "content", components, assets, scenes);
        sprites.Load(content, dir.Path() / "art");
    }
    // Created before the render targets and the renderer, and therefore destroyed after them.
    App::Window window("bench_ui", kWidth, kHeight, true);
    App::RenderTargets targets;
    App::UiRenderer renderer(kFont, targets, sprites);

    Engine::Canvas::SetScreenSize({kWidth, kHeight});
    Engine::Scene* scene = scenes.CreateScene("Ui");
    Engine::GameObject* canvasObject = scene->CreateGameObject("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    int changes = 0;
    for (int i = 0; i < kImages; ++i) {
        Engine::GameObject* object = canvasObject->CreateChild("Image" + std::to_string(i));
        auto* rect = object->AddComponent<Engine::RectTransform>();
        // Twenty images to a row: number 45 is in column 5 of row 2, which gives 135 and 76.
        rect->SetAnchoring({{0, 0}, {0, 0}, {0, 0}, {float(i % 20) * 27.0f, float(i / 20) * 38.0f}, {40, 40}});
        auto* image = object->AddComponent<Engine::Image>();
        // Integer division makes runs of 62 or 63 images: 62 * 8 / 500 is 0, 63 * 8 / 500 is 1.
        const int texture = i * kTextures / kImages;
        // The first image needs its own test, because -8 / 500 also truncates to 0 and would hide
        // the first change. The count ends at 8.
        if (i == 0 || texture != (i - 1) * kTextures / kImages)
            ++changes;
        image->SetSpriteName("Sprite" + std::to_string(texture));
        // The three types alternate inside each run, so a renderer that broke its batch on type
        // would show many more draw calls than texture changes.
        image->SetType(i % 3 == 0 ? Engine::ImageType::Simple : i % 3 == 1 ? Engine::ImageType::Sliced : Engine::ImageType::Filled);
        image->SetFillAmount(0.6f);
    }
    auto frame = [&] {
        window.BeginFrame();
        Engine::Canvas::RefreshAll();
        renderer.Draw(kWidth, kHeight);
        // Waits for the GL work to end, so the time covers the drawing and not just the queueing
        // of commands.
        glFinish();
    };
    // The first frames grow the renderer's buffers and let the GL driver settle its state.
    for (int i = 0; i < 10; ++i)
        frame();
    // Counted around the frames only: the benchmark's own loop may allocate as it starts.
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const Testing::AllocationCounter counter;
        frame();
        allocations += counter.Count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["images"] = kImages;
    state.counters["texture_changes"] = changes;
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_CanvasOfImagesDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
