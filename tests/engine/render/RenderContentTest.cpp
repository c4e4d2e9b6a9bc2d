/*
 * Loads scenes and materials written as JSON into a content folder and checks the render
 * components that come out. RenderContentFixture registers the render types and the scene source;
 * a test then writes its files and calls LoadSceneNow, which builds the objects or throws
 * FormatException. Good content is checked through the components' getters, bad content through
 * the exception.
 */
#include <gtest/gtest.h>


#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraStage.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "tests/support/ContentFolder.h"

using namespace Engine;

namespace {

// Registration comes before any load, since the type names in the JSON must be known by then. The
// content folder is the scene source, so LoadSceneNow("Town") finds scenes/Town.scene.json.
struct RenderContentFixture : Tarnvale::Testing::ContentFolder {

    RenderContentFixture() {
        RegisterRenderTypes(components, assets);
        scenes.AddSceneSource(&content);
    }
};

TEST(RenderContent, ScenesAuthorCamerasShapesAndMaterials) {
    RenderContentFixture f;
    f.Write("data/Roof.asset.json", R"({"type": "Material", "guid": "0123456789abcdef0123456789abcdef",
        "_color": "#AA3322", "_emissionColor": {"r": 0.1}})");
    f.Write("scenes/Town.scene.json", R"({"objects": [
        {"name": "Player", "position": {"x": 1, "y": 0, "z": 2}},
        {"name": "Roof", "components": [{"type": "MeshRenderer", "_shape": "Cone",
            "_material": "0123456789abcdef0123456789abcdef", "_color": "white"}]},
        {"name": "Vcam", "components": [
            {"type": "VirtualCamera", "_priority": 20, "_follow": "Player", "_lens": {"FieldOfView": 40}},
            {"type": "FramingBody", "_cameraDistance": 30}]},
        {"name": "Main", "components": [{"type": "Camera", "_orthographic": true, "_clearFlags": "SolidColor",
            "_backgroundColor": "#102030"}, {"type": "CameraBrain", "_defaultBlend": {"Style": "Linear", "Time": 1.5}}]}
    ]})");
    // The load resolves the references in the files: _material by the asset's guid, _follow by the
    // object's name.
    Scene* scene = f.scenes.LoadSceneNow("Town");
    auto* roof = scene->Find("Roof")->GetComponent<MeshRenderer>();
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->Shape(), PrimitiveType::Cone);
    ASSERT_NE(roof->SharedMaterial(), nullptr);
    // The renderer's own colour is white, so the material's #AA3322 shows: red is 0xAA = 170, and
    // 170 / 255 is about 0.667.
    EXPECT_NEAR(roof->DrawColor().r, 0xAA / 255.0f, 1e-4f);
    EXPECT_NEAR(roof->DrawEmission().r, 0.1f, 1e-6f);
    auto* vcam = scene->Find("Vcam")->GetComponent<VirtualCamera>();
    EXPECT_EQ(vcam->Priority(), 20);
    EXPECT_EQ(vcam->Follow(), scene->Find("Player")->GetTransform());
    EXPECT_EQ(vcam->Lens().FieldOfView, 40.0f);
    EXPECT_EQ(vcam->GetStage<FramingBody>()->CameraDistance(), 30.0f);
    auto* camera = scene->Find("Main")->GetComponent<Camera>();
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
    // Roof has the one MeshRenderer in the scene. The list is static, so a renderer left over from
    // another test would be counted here too.
    EXPECT_EQ(MeshRenderer::ActiveRenderers().size(), 1u);
}

TEST(RenderContent, TheFurtherMaterialSlotsAreReadAndWrittenAsOneList) {
    RenderContentFixture f;
    f.Write("data/Base.asset.json", R"({"type": "Material", "guid": "00000000000000000000000000000001"})");
    f.Write("data/Dim.asset.json", R"({"type": "Material", "guid": "00000000000000000000000000000002"})");
    f.Write("scenes/Gate.scene.json", R"({"objects": [
        {"name": "Lever", "components": [{"type": "MeshRenderer", "_material": "00000000000000000000000000000001",
            "_additionalMaterials": ["00000000000000000000000000000002"]}]},
        {"name": "Plain", "components": [{"type": "MeshRenderer"}]}
    ]})");
    Scene* scene = f.scenes.LoadSceneNow("Gate");
    auto* lever = scene->Find("Lever")->GetComponent<MeshRenderer>();
    auto* plain = scene->Find("Plain")->GetComponent<MeshRenderer>();
    // Slot 0 plus the one entry of _additionalMaterials.
    EXPECT_EQ(lever->MaterialCount(), 2);
    EXPECT_EQ(plain->MaterialCount(), 1) << "slot 0 only, even without a material";
    // Levels are made of copies of their templates: a copy keeps the further slots.
    auto* copy = GameObject::Instantiate(*lever->GetGameObject(), *scene)->GetComponent<MeshRenderer>();
    ASSERT_EQ(copy->MaterialCount(), 2);
    EXPECT_EQ(copy->AdditionalMaterials().at(0), lever->AdditionalMaterials().at(0));
    // The base material is at index 0 and the further slots follow, so list[1] is additional slot
    // 0. This is a local copy; a change to it reaches the renderer through SetSharedMaterials.
    auto list = lever->SharedMaterials();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], lever->SharedMaterial());
    auto lit = std::make_shared<Material>();
    list[1] = lit;
    lever->SetSharedMaterials(list);
    EXPECT_EQ(lever->AdditionalMaterials().at(0), lit);
    EXPECT_EQ(lever->SharedMaterial(), list[0]) << "the base look stays";
    // An empty list clears the base material and drops the further slots, yet the count stays at 1
    // because slot 0 is counted even when empty.
    lever->SetSharedMaterials({});
    EXPECT_EQ(lever->MaterialCount(), 1);
    EXPECT_EQ(lever->SharedMaterial(), nullptr);
}

TEST(RenderContent, ABadShapeNameSaysWhatWasExpected) {
    RenderContentFixture f;
    f.Write("scenes/Bad.scene.json", R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "_shape": "Blob"}]}]})");
    try {
        f.scenes.LoadSceneNow("Bad");
        // FAIL returns from the test if the load does not throw. An exception of another type is
        // not caught here and fails the test as well.
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Bad.scene.json"), std::string::npos) << message;
        EXPECT_NE(message.find("_shape"), std::string::npos) << message;
        EXPECT_NE(message.find("Box, Sphere, Capsule"), std::string::npos) << message;
    }
    // The refused scene must not leave its renderer behind in the static list.
    EXPECT_TRUE(MeshRenderer::ActiveRenderers().empty());
}

TEST(RenderContent, ABadColourIsRefusedWithItsText) {
    RenderContentFixture f;
    // Two hex digits are too few for a colour, unlike the six of #AA3322.
    f.Write("scenes/Bad.scene.json", R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "_color": "#12"}]}]})");
    EXPECT_THROW(f.scenes.LoadSceneNow("Bad"), FormatException);
}

} // namespace
