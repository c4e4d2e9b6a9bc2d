/*
 * Loads scenes, templates and data assets from JSON and checks the objects built, the references
 * between them and the errors for broken files. A test creates its own fixture, adds or replaces
 * files if it needs to, and then loads by scene name, template name or GUID. The broken-file table
 * pins down the exact message and checks that a failed load leaves neither a scene nor a template
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "tests/engine/content/ContentFixture.h"

using namespace Engine;
using Tarnvale::Testing::ContentFixture;
using Tarnvale::Testing::ItemData;
using Tarnvale::Testing::Mover;
using Tarnvale::Testing::Spinner;

namespace {

constexpr const char* PlankGuid = "6f1c2a3b4d5e4f60a1b2c3d4e5f60718";
// Written with hyphens, unlike the GUID above, so lookups by these constants cover both text
// forms.
constexpr const char* WoodGuid = "0b9d7c6e-5f4a-4b3c-9d2e-1f0a9b8c7d6e";

TEST(ContentLoad, SceneWithTemplateAndDataAsset) {
    ContentFixture f;
    Scene* scene = f.scenes.LoadSceneNow("Camp");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->ContextInstallers(), (std::vector<std::string>{"CampInstaller", "HudInstaller"}));

    // Collected in root order, so the comparison checks the order as well as the names.
    std::vector<std::string> roots;
    for (GameObject* root : scene->GetRootGameObjects())
        roots.push_back(root->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Camp", "Gate", "Crate_1"}));

    GameObject* sawmill = scene->Find("Camp/Sawmill");
    ASSERT_NE(sawmill, nullptr);
    EXPECT_EQ(sawmill->Layer(), 8);
    EXPECT_EQ(sawmill->Tag(), "Building");
    // Forward along x shows that the rotation was read, not just the position.
    EXPECT_NEAR(sawmill->GetTransform()->Forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(sawmill->GetTransform()->Position().x, 10.0f, 1e-5f);
    auto* mover = sawmill->GetComponent<Mover>();
    EXPECT_EQ(mover->_speed, 2.5f);
    // Gate is a later root than Camp, which holds the mover, so a loader that resolved paths while
    // building each object would not find it.
    EXPECT_EQ(mover->_target, scene->Find("Gate")->GetTransform()) << "reference to an inactive object";
    ASSERT_NE(mover->_item, nullptr);
    EXPECT_EQ(mover->_item->_title, "Plank");
    EXPECT_EQ(mover->_item->Name(), "Plank");
    // Compares pointers: the link must lead to the very object FindAsset returns, not to an equal
    // copy.
    EXPECT_EQ(mover->_item->_next, f.content->FindAsset(WoodGuid)) << "assets are shared by GUID";
    // A template reference holds the template's own root, the one LoadTemplate returns, and not a
    // new instance.
    EXPECT_EQ(mover->_spawn.root, f.content->LoadTemplate("Crate"));
    EXPECT_FALSE(sawmill->GetComponent<Spinner>()->Enabled());

    GameObject* crate = scene->Find("Crate_1");
    EXPECT_NEAR(crate->GetTransform()->LocalPosition().z, 3.0f, 1e-6f);
    auto* crateMover = crate->GetComponent<Mover>();
    EXPECT_EQ(crateMover->_target, crate->GetTransform()->Find("Lid")) << "points into the copy, not the template";
    EXPECT_EQ(crateMover->_speed, Tarnvale::Testing::DefaultMoverSpeed);
    EXPECT_EQ(crateMover->_item->_title, "Wood");
}

TEST(ContentLoad, ReferencesReachIntoTemplateCopiesOfTheSameFile) {
    ContentFixture f;
    // "Box/Lid" runs through a template copy under its new name, and that copy is inactive, so
    // path lookup must handle both. The explicit null has to load as an empty asset reference.
    f.Write("scenes/Yard.scene.json", R"({"objects": [
        {"template": "Crate", "name": "Box", "active": false},
        {"name": "Watcher", "components": [{"type": "Mover", "_target": "Box/Lid", "_item": null}]}]})");
    Scene* scene = f.scenes.LoadSceneNow("Yard");
    EXPECT_EQ(scene->Find("Watcher")->GetComponent<Mover>()->_target, scene->Find("Box/Lid")->GetTransform());
    EXPECT_EQ(scene->Find("Watcher")->GetComponent<Mover>()->_item, nullptr);
    EXPECT_FALSE(scene->Find("Box")->ActiveSelf());
}

struct GuidCase {
    std::string text;
    // Empty when the text is refused.
    std::string normalized;
};

// A GUID is 32 hexadecimal digits in either case, with or without hyphens, and comes back in lower
// case without them. The refused rows have an underscore, 31 digits and the letter z.
TEST(ContentLoad, GuidTextForms) {
    const GuidCase cases[] = {
        {"0B9D7C6E5F4A4B3C9D2E1F0A9B8C7D6E", "0b9d7c6e5f4a4b3c9d2e1f0a9b8c7d6e"},
        {"0b9d7c6e-5f4a-4b3c-9d2e-1f0a9b8c7d6e", "0b9d7c6e5f4a4b3c9d2e1f0a9b8c7d6e"},
        {"0b9d7c6e_5f4a-4b3c-9d2e-1f0a9b8c7d6e", ""},
        {"0b9d7c6e5f4a4b3c9d2e1f0a9b8c7d6", ""},
        {"zb9d7c6e5f4a4b3c9d2e1f0a9b8c7d6e", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentDatabase::NormalizeGuid(c.text), c.normalized) << c.text;
}

TEST(ContentLoad, TemplatesAndAssetsAreBuiltOnce) {
    ContentFixture f;
    GameObject* crate = f.content->LoadTemplate("Crate");
    // Templates live in a store scene of their own, so they do not mix with the objects of loaded
    // scenes.
    EXPECT_EQ(crate->GetScene(), &f.scenes.TemplateStore());
    EXPECT_EQ(crate->Name(), "Crate") << "a template is named after its file by default";
    // The same pointer again shows that the second call did not build the template anew.
    EXPECT_EQ(f.content->LoadTemplate("Crate"), crate);
    EXPECT_EQ(f.content->FindAsset<ItemData>(PlankGuid), f.content->FindAsset<ItemData>("6F1C2A3B-4D5E-4F60-A1B2-C3D4E5F60718"));
    EXPECT_EQ(f.content->AssetGuids().size(), 2u);
    EXPECT_THROW(f.content->LoadTemplate("Nope"), KeyNotFoundException);
    EXPECT_THROW(f.content->FindAsset("00000000000000000000000000000000"), KeyNotFoundException);
}

TEST(ContentLoad, TemplatesInSubFoldersAreFoundByNameAndANameStandsForOneFile) {
    ContentFixture f;
    // Written after the database was constructed, so the lookup must find files added later.
    f.Write("templates/screens/Popup.template.json", R"({"components": [{"type": "Spinner"}]})");
    GameObject* popup = f.content->LoadTemplate("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->GetComponent<Spinner>(), nullptr);

    f.Write("templates/hud/Twin.template.json", R"({})");
    // With the same name in two folders neither file can be preferred, so the load is refused.
    f.Write("templates/screens/Twin.template.json", R"({})");
    EXPECT_THROW(f.content->LoadTemplate("Twin"), FormatException);
    EXPECT_THROW(f.content->LoadTemplate("screens/Popup"), KeyNotFoundException) << "names carry no folders";
}

TEST(ContentLoad, SingleModeLoadThroughTheManager) {
    ContentFixture f;
    auto op = f.scenes.LoadScene("Camp");
    // LoadScene returns an operation, not a scene. The test plays one frame and the update of the
    // next by hand, and the operation must have finished by then.
    f.scenes.TickUpdate();
    f.scenes.TickEndOfFrame();
    f.scenes.TickUpdate();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(op->GetScene()->Name(), "Camp");
}

// One broken file and the complete error it must cause. `file` is either the scene itself or a
// template or asset that `scene` uses.
struct BrokenCase {
    std::string name;
    std::string file;
    std::string text;
    std::string message;
    /// The scene that uses the broken file, when the broken file is not the scene itself.
    std::string scene = "";
    // Compares just the start of the message, for errors that end in text from the JSON parser.
    bool prefixOnly = false;
};

// GoogleTest prints the parameter with this, so a failure shows the case name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFiles, FailWithFileAndPathAndKeepNothing) {
    ContentFixture f;
    f.Write(GetParam().file, GetParam().text);
    if (!GetParam().scene.empty())
        f.Write("scenes/Level_1.scene.json", GetParam().scene);
    // Counted before the load, so that whatever a failed load adds to the store shows up as a
    // difference.
    const size_t storeRoots = f.scenes.TemplateStore().RootCount();
    try {
        f.scenes.LoadSceneNow("Level_1");
        FAIL() << "loaded";
    } catch (const FormatException& e) {
        const std::string what = e.what();
        // Without prefixOnly the whole text must match, so a change in wording breaks the table.
        EXPECT_EQ(GetParam().prefixOnly ? what.substr(0, GetParam().message.size()) : what, GetParam().message);
    }
    EXPECT_TRUE(f.scenes.LoadedScenes().empty());
    EXPECT_EQ(f.scenes.TemplateStore().RootCount(), storeRoots) << "no half-built template stays";
}

// Hides Engine::Scene in the rest of this namespace, so it has to stay below the tests that use
// the type.
const std::string Scene = "scenes/Level_1.scene.json";
// Uses the template from a nested child, and the error must still name the template's file rather
// than the scene's.
const std::string BarrelUser = R"({"objects": [{"name": "Yard", "children": [{"template": "Barrel"}]}]})";
// Left open on purpose: a row adds the third object and the closing brackets. The broken object
// therefore has index 2, after A and B, and its errors start with /objects/2.
const std::string Objects = R"({"objects": [{"name": "A"}, {"name": "B"}, )";

// The paths lead from the file's root to the bad value: a mover on child D of the third object
// gives /objects/2/children/0/components/0/_target. There the first part, A, exists, so the lookup
// fails on the second. In the dropped template Hoop is fine and the error sits in the second
// child, which tests the clean-up of a template partly read. The barrel that contains itself must
// end in an error and not in endless recursion. For the asset of unknown type the scene gives just
// a GUID, yet the message names the asset's file.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        BrokenCase{"field_of_wrong_type", Scene, Objects + R"({"name": "C", "components": [{"type": "Mover", "_speed": "fast"}]}]})",
                   "Level_1.scene.json: /objects/2/components/0/_speed: expected a number"},
        BrokenCase{"unknown_component", Scene, Objects + R"({"name": "C", "components": [{"type": "Nope"}]}]})",
                   "Level_1.scene.json: /objects/2/components/0/type: unknown component type 'Nope'"},
        BrokenCase{"unknown_field", Scene, Objects + R"({"name": "C", "components": [{"type": "Spinner", "_x": 1}]}]})",
                   "Level_1.scene.json: /objects/2/components/0/_x: Spinner has no field '_x'"},
        BrokenCase{"missing_object_reference", Scene,
                   Objects + R"({"name": "C", "children": [{"name": "D", "components": [{"type": "Mover", "_target": "A/Nowhere"}]}]}]})",
                   "Level_1.scene.json: /objects/2/children/0/components/0/_target: no object at path 'A/Nowhere'"},
        BrokenCase{"missing_asset", Scene,
                   Objects + R"({"name": "C", "components": [{"type": "Mover", "_item": "ffffffffffffffffffffffffffffffff"}]}]})",
                   "Level_1.scene.json: /objects/2/components/0/_item: no data asset has GUID 'ffffffffffffffffffffffffffffffff'"},
        BrokenCase{"missing_template", Scene, Objects + R"({"template": "Barrel"}]})",
                   "Level_1.scene.json: /objects/2/template: no template is named 'Barrel'"},
        BrokenCase{"object_without_name", Scene, Objects + R"({"active": true}]})",
                   "Level_1.scene.json: /objects/2/name: expected the object's name"},
        BrokenCase{"unknown_object_key", Scene, Objects + R"({"name": "C", "postion": {}}]})",
                   "Level_1.scene.json: /objects/2/postion: unknown object key (expected name, template, active, layer, "
                   "tag, position, rotation, scale, components or children)"},
        BrokenCase{"unknown_layer", Scene, Objects + R"({"name": "C", "layer": "Lava"}]})",
                   "Level_1.scene.json: /objects/2/layer: no layer is named 'Lava'"},
        BrokenCase{"objects_not_an_array", Scene, R"({"objects": {}})",
                   "Level_1.scene.json: /objects: expected an array of objects"},
        BrokenCase{"invalid_json", Scene, R"({"objects": [)",
                   "Level_1.scene.json: invalid JSON: ", "", true},
        BrokenCase{"broken_template_is_dropped", "templates/Barrel.template.json",
                   R"({"children": [{"name": "Hoop"}, {"name": "Lid", "components": [{"type": "Mover", "_speed": []}]}]})",
                   "Barrel.template.json: /children/1/components/0/_speed: expected a number", BarrelUser},
        BrokenCase{"template_containing_itself", "templates/Barrel.template.json",
                   R"({"children": [{"template": "Barrel"}]})", "Barrel.template.json: /: the template contains itself",
                   BarrelUser},
        BrokenCase{"asset_of_unknown_type", "data/items/Bad.asset.json",
                   R"({"type": "Nope", "guid": "ffffffffffffffffffffffffffffffff"})",
                   "Bad.asset.json: /type: unknown data asset type 'Nope'",
                   R"({"objects": [{"name": "X", "components": [{"type": "Mover", "_item": "ffffffffffffffffffffffffffffffff"}]}]})"}),
    [](const auto& info) { return info.param.name; });

} // namespace
