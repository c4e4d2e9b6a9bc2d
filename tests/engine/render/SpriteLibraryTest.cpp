/*
 * Checks how sprites get from atlas files to lookups by name. AtlasFixture writes a texture asset,
 * its PNG and an atlas into a temporary folder, and Load hands the content and the art folder to a
 * SpriteLibrary. The tests look up sprites, feed in faulty atlases and pictures, decode a PNG
 * directly through TextureFile, and count the log lines for missing names. The last test leaves
 * the library out and asks SpriteAddresses, whose answers arrive on a step of the loop.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/async/Cancellation.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/SpriteAddresses.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

// Written into the texture asset and into the atlas's _texture, which is how the atlas refers to
// its picture.
constexpr const char* kTextureGuid = "11111111111111111111111111111111";

/// A content folder with one 64 x 32 texture "Icons" and an atlas over it, and an art folder.
struct AtlasFixture {
    Tarnvale::Testing::TempDir dir;
    ComponentTypeRegistry components;
    AssetTypeRegistry assets;
    SceneManager scenes;
    // The initializer uses dir, the registries and scenes, so they have to be declared before it.
    ContentDatabase content{dir.Path() / "content", components, assets, scenes};
    SpriteLibrary library;

    AtlasFixture() { RegisterRenderTypes(components, assets); }

    // Creates the parent folders first, since opening a stream does not. Binary mode keeps the
    // bytes as given, without newline translation.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The size changes only the PNG: the asset declares 64 x 32 in any case, so another size here
    // makes the two disagree.
    void WriteTexture(int width = 64, int height = 32) {
        Write("content/data/art/Icons.asset.json", R"({"type": "Texture", "guid": ")" + std::string(kTextureGuid) +
                                                      R"(", "_file": "Icons.png", "_width": 64, "_height": 32})");
        WritePng(width, height);
    }
    void WritePng(int width, int height) {
        std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, 200);
        std::filesystem::create_directories(dir.Path() / "art");
        stbi_write_png((dir.Path() / "art" / "Icons.png").string().c_str(), width, height, 4, rgba.data(), width * 4);
    }
    // Takes the inside of the _sprites array: JSON objects separated by commas, without the
    // brackets.
    void WriteAtlas(const std::string& sprites) {
        Write("content/data/art/IconsAtlas.asset.json",
              R"({"type": "SpriteAtlas", "guid": "22222222222222222222222222222222", "_texture": ")" +
                  std::string(kTextureGuid) + R"(", "_sprites": [)" + sprites + "]}");
    }
    void Load() { library.Load(content, dir.Path() / "art"); }
};

// Icon_Wood takes the left half of the 64 x 32 texture, Panel a 32 x 16 part of the right half.
const char* kTwoSprites = R"(
    {"_name": "Icon_Wood", "_rect": {"x": 0, "y": 0, "width": 32, "height": 32}},
    {"_name": "Panel", "_rect": {"x": 32, "y": 16, "width": 32, "height": 16},
     "_border": {"left": 6, "bottom": 4, "right": 6, "top": 4}, "_pivot": {"x": 0, "y": 1}})";

TEST(SpriteLibrary, FindsEverySpriteOfAnAtlasByNameWithItsPartOfTheTexture) {
    AtlasFixture f;
    f.WriteTexture();
    f.WriteAtlas(kTwoSprites);
    f.Load();
    const Sprite* panel = f.library.Find("Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->texture, nullptr);
    EXPECT_EQ(panel->texture->File(), "Icons.png");
    // The corners are divided by the texture size: 32 / 64 and 16 / 32 give (0.5, 0.5), and the
    // far corner at 32 + 32 = 64 and 16 + 16 = 32 gives (1, 1).
    EXPECT_EQ(panel->frame.uvMin, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->frame.uvMax, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(panel->frame.size, glm::vec2(32, 16));
    EXPECT_EQ(panel->frame.border, glm::vec4(6, 4, 6, 4));
    EXPECT_EQ(panel->pivot, glm::vec2(0, 1));
    const Sprite* wood = f.library.Find("Icon_Wood");
    ASSERT_NE(wood, nullptr);
    // Both sprites point at one shared texture object, not at a copy each.
    EXPECT_EQ(wood->texture, panel->texture);
    EXPECT_EQ(wood->frame.uvMax, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(f.library.Find("Icon_Stone"), nullptr);
    EXPECT_EQ(f.library.FindTexture("Icons"), panel->texture.get());
    // The procedural shapes are sprites too, without a texture.
    ASSERT_NE(f.library.Find("Circle"), nullptr);
    EXPECT_EQ(f.library.Find("Circle")->shape, BuiltInShape::Circle);
    EXPECT_EQ(f.library.Find("Rounded")->texture, nullptr);
}

// One faulty input: name becomes part of the test's name, sprites goes into WriteAtlas, and
// message lists parts that must all occur in the error text.
struct BadAtlasCase {
    std::string name;
    std::string sprites;
    /// The PNG written: its size, or 0 for a file that is not a PNG, -1 for none.
    int pngWidth;
    std::vector<std::string> message;
};

class BadAtlas : public ::testing::TestWithParam<BadAtlasCase> {};

// Starts from a valid texture asset, swaps its PNG for the one the case asks for and expects Load
// to throw. With a width of 64 the picture matches the asset, so the error has to come from the
// atlas.
TEST_P(BadAtlas, IsRefusedAtLoadNamingTheFile) {
    const BadAtlasCase& c = GetParam();
    AtlasFixture f;
    f.WriteTexture();
    // Removed for every case, so that -1, which matches neither branch below, leaves no picture at
    // all.
    std::filesystem::remove(f.dir.Path() / "art" / "Icons.png");
    if (c.pngWidth > 0)
        f.WritePng(c.pngWidth, 32);
    else if (c.pngWidth == 0)
        f.Write("art/Icons.png", "not a picture at all");
    f.WriteAtlas(c.sprites);
    try {
        f.Load();
        FAIL() << "loaded";
    } catch (const FormatException& e) {
        for (const std::string& part : c.message)
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}

// The numbers break one rule per case: x 40 + width 32 = 72 is past 64, borders of 5 + 5 = 10
// exceed a width of 8, and a PNG 48 wide contradicts the declared 64. A repeated name is reported
// at the second sprite, index 1, and the text points back to sprite 0. Case names go into test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SpriteLibrary, BadAtlas,
    ::testing::Values(
        BadAtlasCase{"rectangle_past_the_right_edge", R"({"_name": "A", "_rect": {"x": 40, "y": 0, "width": 32, "height": 8}})", 64,
                     {"IconsAtlas.asset.json", "_sprites[0] (A)", "outside the texture Icons.png (64 x 32)"}},
        BadAtlasCase{"rectangle_above_the_top", R"({"_name": "A", "_rect": {"x": 0, "y": -1, "width": 8, "height": 8}})", 64,
                     {"IconsAtlas.asset.json", "outside the texture"}},
        BadAtlasCase{"empty_rectangle", R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 0, "height": 8}})", 64,
                     {"IconsAtlas.asset.json", "outside the texture"}},
        BadAtlasCase{"border_wider_than_the_sprite",
                     R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}, "_border": {"left": 5, "right": 5}})", 64,
                     {"IconsAtlas.asset.json", "border does not fit"}},
        BadAtlasCase{"name_used_twice",
                     R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}},
                        {"_name": "A", "_rect": {"x": 8, "y": 0, "width": 8, "height": 8}})", 64,
                     {"_sprites[1] (A)", "already sprite 0"}},
        BadAtlasCase{"a_built_in_name", R"({"_name": "Circle", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}})", 64,
                     {"_sprites[0] (Circle)", "built-in"}},
        BadAtlasCase{"png_that_is_not_a_png", R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}})", 0,
                     {"Icons.png", "not a PNG"}},
        BadAtlasCase{"png_of_another_size", R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}})", 48,
                     {"Icons.png", "64 x 32", "found 48 x 32"}},
        BadAtlasCase{"png_missing", R"({"_name": "A", "_rect": {"x": 0, "y": 0, "width": 8, "height": 8}})", -1,
                     {"Icons.png", "missing"}}),
    [](const auto& info) { return info.param.name; });

// Check and Decode go to different depths: Check accepts a file whose header is right, while
// Decode also needs the pixel data.
TEST(SpriteLibrary, APngWhoseDataDoesNotDecodeIsRefusedNamingTheFile) {
    AtlasFixture f;
    f.WriteTexture();
    // A whole header with the picture's data cut off: the header reads, the pixels do not.
    std::ifstream in(f.dir.Path() / "art" / "Icons.png", std::ios::binary);
    // With parentheses in place of the braces this line would be parsed as a function declaration.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes hold the full 33 of the
    // header and only 7 of what follows.
    f.Write("art/Icons.png", bytes.substr(0, 40));
    auto texture = f.content.FindAsset<Texture>(kTextureGuid);
    ASSERT_NE(texture, nullptr);
    EXPECT_NO_THROW(TextureFile::Check(*texture, f.dir.Path() / "art"));
    try {
        TextureFile::Decode(*texture, f.dir.Path() / "art");
        FAIL() << "decoded";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("Icons.png: the PNG does not decode"), std::string::npos) << e.what();
    }
    // With a whole file back in place the same asset decodes: 64 * 32 * 4 = 8192 bytes, with the
    // value 200 unchanged because PNG is lossless.
    f.WritePng(64, 32);
    const TexturePixels pixels = TextureFile::Decode(*texture, f.dir.Path() / "art");
    EXPECT_EQ(pixels.width, 64);
    EXPECT_EQ(pixels.rgba.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixels.rgba[0], 200);
}

TEST(SpriteLibrary, AMissingSpriteIsLoggedOnceForEachNameWithTheObjectsPath) {
    AtlasFixture f;
    f.WriteTexture();
    f.WriteAtlas(kTwoSprites);
    f.Load();
    Scene* scene = f.scenes.CreateScene("Hud");
    GameObject* icon = scene->CreateGameObject("Hud")->CreateChild("Icon");
    // Capturing starts after Load, so lines written during loading do not count.
    Tarnvale::Testing::LogCapture log;
    EXPECT_EQ(f.library.Resolve("Icon_Gold", icon), nullptr);
    // The second miss of the same name gives null again but adds no line, so Icon_Gold and
    // Icon_Silver leave two lines in all.
    EXPECT_EQ(f.library.Resolve("Icon_Gold", icon), nullptr);
    EXPECT_EQ(f.library.Resolve("Icon_Silver", icon), nullptr);
    EXPECT_NE(f.library.Resolve("Icon_Wood", icon), nullptr);
    EXPECT_EQ(f.library.Resolve("", icon), nullptr);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("'Icon_Gold' (Hud/Icon)"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("'Icon_Silver'"), std::string::npos);
}

} // namespace

// Four requests are made before a single loop step: an atlas sprite, a built-in shape, an unknown
// address and one that is cancelled while it waits. A successful result is the sprite's name.
// Failure and cancellation also count as completed and show up as exceptions from GetResult.
TEST(SpriteAddresses, AnAddressResolvesOnTheNextUpdateAndAnUnknownOneFailsWithItsName) {
    AtlasFixture f;
    f.WriteTexture();
    f.WriteAtlas(kTwoSprites);
    Tarnvale::Testing::LoopStepper loop;
    SpriteAddresses addresses(f.content);
    auto found = addresses.LoadSpriteAsync("Panel", {});
    EXPECT_FALSE(found.IsCompleted()) << "answered on the update step, as a loader would";
    auto builtIn = addresses.LoadSpriteAsync("Circle", {});
    auto missing = addresses.LoadSpriteAsync("Pack_none", {});
    CancellationTokenSource cancel;
    auto cancelled = addresses.LoadSpriteAsync("Panel", cancel.Token());
    cancel.Cancel();
    loop.Step(1);
    ASSERT_TRUE(found.IsCompleted() && builtIn.IsCompleted() && missing.IsCompleted() && cancelled.IsCompleted());
    EXPECT_EQ(found.GetResult(), "Panel");
    EXPECT_EQ(builtIn.GetResult(), "Circle");
    try {
        missing.GetResult();
        ADD_FAILURE() << "an unknown address resolved";
    } catch (const KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "No sprite at address 'Pack_none'");
    }
    EXPECT_THROW(cancelled.GetResult(), OperationCanceledException);
    cancel.Dispose();
}
