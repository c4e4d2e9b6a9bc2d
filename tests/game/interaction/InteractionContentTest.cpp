/*
 * Checks that interaction components in the shipped JSON content sit beside a trigger collider,
 * and that a level loaded from JSON behaves so under physics. Registries creates real components
 * from their type names, and CheckObjects asks those instances what they are, so no list of type
 * names has to be kept here. Faults are collected as text, so one run reports them all.
 * AuthoredLevel then writes a scene into a temporary folder, loads it through the content database
 * and moves a chest in and out of a volume.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "game/interaction/InteractionRegistration.h"
#include "game/interaction/interactables/SimpleInteractable.h"
#include "game/world/WorldRegistration.h"
#include "tests/game/interaction/InteractionTestSupport.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Interaction::IInteractable;
using Gameplay::Interaction::InteractableTrigger;
using Gameplay::Interaction::SimpleInteractable;
using Json = Engine::ContentReader::Json;

struct Registries {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Registries() {
        // The physics types are needed as well: without them no collider could be created, and
        // every interaction component would count as a fault.
        Engine::RegisterPhysicsTypes(components);
        World::RegisterWorldTypes(components, assets);
        Gameplay::Interaction::RegisterInteractionTypes(components, assets);
    }

    /// A fresh instance of the registered type `name`, or null for types these modules do not know.
    std::unique_ptr<Engine::Component> Make(const Json& component) const {
        // The order of the tests matters: the key is looked up only in an object, and its value is
        // read as a string only once it is known to be one.
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
            return nullptr;
        const auto* entry = components.Find(component["type"].get<std::string>());
        // A registered type may have no factory; it is then treated like an unknown one.
        return entry && entry->create ? entry->create() : nullptr;
    }
};

/// Every authored object whose components need trigger pairs (an InteractableTrigger or an
/// interactable) must carry a trigger collider itself, or it never hears a pair.
void CheckObjects(const Registries& types, const Json& objects, const std::string& file,
                  std::vector<std::string>& faults) {
    if (!objects.is_array())
        return;
    for (const Json& object : objects) {
        if (!object.is_object())
            continue;
        // Both flags belong to this one object, so a trigger collider on a parent or child does
        // not count.
        bool needsTrigger = false;
        bool hasTrigger = false;
        if (object.contains("components") && object["components"].is_array()) {
            for (const Json& component : object["components"]) {
                auto instance = types.Make(component);
                if (!instance)
                    continue;
                if (dynamic_cast<InteractableTrigger*>(instance.get()) || dynamic_cast<IInteractable*>(instance.get()))
                    needsTrigger = true;
                // Without an authored _isTrigger the collider counts as solid.
                if (dynamic_cast<Engine::Collider*>(instance.get()) && component.value("_isTrigger", false))
                    hasTrigger = true;
            }
        }
        // Judged after all components are seen, so their order in the file does not matter and an
        // object gives at most one fault.
        if (needsTrigger && !hasTrigger)
            faults.push_back(file + ": " + object.value("name", std::string("<unnamed>")) +
                             " has no trigger collider beside its interaction component");
        // Children are visited whatever the result for their parent, each with flags of its own.
        if (object.contains("children"))
            CheckObjects(types, object["children"], file, faults);
    }
}

TEST(InteractionContent, EveryShippedInteractionComponentSitsBesideATriggerCollider) {
    Registries types;
    const std::filesystem::path root = SourceDir() / "content";
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // Only templates and scenes are read; other files in the tree are passed over.
        if (!entry.is_regular_file() || (!name.ends_with(".template.json") && !name.ends_with(".scene.json")))
            continue;
        ++files;
        const Json json = Engine::ContentReader::ReadFile(entry.path(), entry.path().lexically_relative(root).string());
        const std::string file = entry.path().lexically_relative(root).string();
        if (json.contains("objects"))
            CheckObjects(types, json["objects"], file, faults);
        // A template is a single object with its components at the top level. Wrapping it in an
        // array of one lets the same check handle it and its children.
        if (json.contains("components"))
            CheckObjects(types, Json::array({json}), file, faults);
    }
    // Without this, a folder with no matching files would pass with an empty fault list.
    EXPECT_GT(files, 0) << "the content folder was found";
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

TEST(InteractionContent, TheCheckNamesAnInteractableWithoutATriggerCollider) {
    Registries types;
    // Chest and Well differ only in _isTrigger, and both lie one level down, so the single fault
    // also proves the descent into children.
    const Json scene = Json::parse(R"([{"name": "Level", "children": [
        {"name": "Chest", "components": [{"type": "BoxCollider"}, {"type": "SimpleInteractable"}]},
        {"name": "Well", "components": [{"type": "BoxCollider", "_isTrigger": true}, {"type": "SimpleInteractable"}]}]}])");
    std::vector<std::string> faults;
    // The file name is only a label for the message; nothing is opened.
    CheckObjects(types, scene, "scenes/Level.scene.json", faults);
    EXPECT_EQ(faults, std::vector<std::string>{
                          "scenes/Level.scene.json: Chest has no trigger collider beside its interaction component"});
}

/// An authored level: a volume at the origin and a chest that walks into it under the physics.
struct AuthoredLevel : testing::Test, InteractionFixture {
    TempDir dir;
    Registries types;
    // Declared after the folder and the registries it is built from, so it is destroyed before
    // them.
    std::unique_ptr<Engine::ContentDatabase> content;

    AuthoredLevel() {
        // The scene is written first, so the file exists before the database is built on the
        // folder.
        Write("scenes/Yard.scene.json", R"({"objects": [
            {"name": "Volume", "components": [
                {"type": "BoxCollider", "_isTrigger": true, "_size": {"x": 4, "y": 4, "z": 4}},
                {"type": "InteractableTrigger"}]},
            {"name": "Chest", "position": {"x": 9, "y": 0, "z": 0}, "components": [
                {"type": "BoxCollider", "_isTrigger": true, "_size": {"x": 1, "y": 1, "z": 1}},
                {"type": "SimpleInteractable", "_isAgentMoveAllowed": true}]}]})");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), types.components, types.assets, manager);
        // The manager gets a plain pointer; the fixture keeps the ownership.
        manager.AddSceneSource(content.get());
    }
    void Write(const std::string& relativePath, const std::string& text) {
        const auto path = dir.Path() / relativePath;
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk when
        // Write returns.
        std::ofstream(path) << text;
    }
};

TEST_F(AuthoredLevel, AuthoredVolumeCountsTheAuthoredInteractableThatEntersIt) {
    // The scene is asked for by its bare name, without folder or extension.
    Engine::Scene* yard = manager.LoadSceneNow("Yard");
    ASSERT_NE(yard, nullptr);
    auto* volume = yard->Find("Volume")->GetComponent<InteractableTrigger>();
    auto* chest = yard->Find("Chest")->GetComponent<SimpleInteractable>();
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->IsAgentMoveAllowed()) << "the authored value is read";
    Step(2);
    // The volume reaches x = 2 and the chest, 1 wide at x = 9, starts at 8.5, so nothing may be
    // counted yet.
    EXPECT_FALSE(volume->HasEnteredObjects());

    // The chest now spans 0.5 to 1.5, fully inside the volume.
    MoveTo(chest, 1);
    Step(2);
    EXPECT_TRUE(volume->IsObjectEntered(chest));

    MoveTo(chest, 9);
    Step(2);
    EXPECT_FALSE(volume->HasEnteredObjects());
}

} // namespace
} // namespace Tarnvale::Testing
