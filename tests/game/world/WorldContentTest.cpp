/*
 * Loads scenes, templates and assets from JSON files in a temporary folder, to check how world
 * object ids travel from an asset to the components that hold them. The fixture writes a crate id,
 * a catalogue that lists it and a crate template; each test adds a scene file and loads it by
 * name. Ids are followed through the registry, the catalogue and an id list, and a wrong kind of
 * asset must fail with the file named.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/WorldRegistration.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

// Has hyphens, unlike the other guids in these tests, so the files, TryParse and FindAsset must
// accept this form as well.
constexpr const char* kWorldCrateGuid = "3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9";

struct ContentLevel {
    TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    std::unique_ptr<Engine::ContentDatabase> content;

    ContentLevel() {
        World::RegisterWorldTypes(components, assets);
        Write("data/ids/Data_WorldObjects_Id_Crate.asset.json",
              std::string(R"({"type": "WorldObjectId", "guid": ")") + kWorldCrateGuid + R"("})");
        // The catalogue doubles as the wrong kind of asset: its guid exists, but scenes that use
        // it as an id must fail.
        Write("data/WorldObjects.asset.json", std::string(R"({"type": "WorldObjectsData", "guid": "00000000000000000000000000000abc",
            "_data": [{"_name": "Crate", "_id": ")") + kWorldCrateGuid + R"(", "_sprite": "crate_icon"}]})");
        // The provider's id is an asset guid, while the flow's id is the name Crate, which has to
        // lead to the provider on the same object.
        Write("templates/Crate.template.json", std::string(R"({"components": [
            {"type": "WorldObjectIdProvider", "_id": ")") + kWorldCrateGuid + R"("},
            {"type": "WorldObjectFlow", "_id": "Crate", "_order": 2}]})");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
        // Lets LoadSceneNow find scenes in the folder. Tests write their scene files after this
        // point, so those must be found at load time.
        scenes.AddSceneSource(content.get());
    }

    // Replaces a file that already exists, since ofstream truncates by default.
    void Write(const std::string& relativePath, const std::string& text) {
        const auto path = dir.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

TEST(WorldContent, AuthoredLevelLoadsAndItsObjectsAreFoundById) {
    ContentLevel level;
    // The child is named Crate_1 to tell the copy from its template, Crate.
    level.Write("scenes/Level.scene.json", std::string(R"({"objects": [{"name": "Level",
        "components": [{"type": "WorldObjectsArgs", "_root": "Level"}],
        "children": [{"template": "Crate", "name": "Crate_1"}]}]})"));
    Engine::Scene* scene = level.scenes.LoadSceneNow("Level");
    auto* args = scene->Find("Level")->GetComponent<World::WorldObjectsArgs>();
    Engine::DiContainer container;
    World::WorldObjectsService registry(args, container);

    registry.Init();

    // Built from the guid text and not taken from the scene, so both lookups have to match on the
    // guid.
    auto id = World::WorldObjectId::CreateWorldObjectWithGuid(*Core::Guid::TryParse(kWorldCrateGuid));
    auto* crate = registry.GetObject(*id);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->ObjectName(), "Crate_1");
    EXPECT_EQ(crate->Order(), 2);
    EXPECT_EQ(crate->Id()->PersistenceType(), Persistence::PersistenceType::WorldObject);
    EXPECT_EQ(crate->Id(), crate->GetGameObject()->GetComponent<World::WorldObjectIdProvider>()->Id())
        << "the copy's flow points at the copy's provider";

    auto catalogue = level.content->FindAsset<World::WorldObjectsData>("00000000000000000000000000000abc");
    ASSERT_NE(catalogue, nullptr);
    const World::WorldObjectData* entry = catalogue->GetData(*id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Sprite(), "crate_icon");
    EXPECT_EQ(entry->Id(), crate->Id()) << "holders of one id asset share its id";
}

TEST(WorldContent, AnIdThatIsNoIdAssetFailsNamingTheFile) {
    ContentLevel level;
    level.Write("scenes/Broken.scene.json", R"({"objects": [{"name": "Thing",
        "components": [{"type": "WorldObjectIdProvider", "_id": "00000000000000000000000000000abc"}]}]})");
    try {
        level.scenes.LoadSceneNow("Broken");
        FAIL() << "a catalogue asset was accepted as an id";
    } catch (const Engine::FormatException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Broken.scene.json"), std::string::npos) << text;
        EXPECT_NE(text.find("is not a world object id"), std::string::npos) << text;
    }
}

TEST(WorldContent, AnIdListKeepsItsAuthoredOrderAndSharesTheAssetsIds) {
    ContentLevel level;
    // Added when the database already exists, so the scene load below has to pick up a new asset
    // file.
    level.Write("data/ids/Data_WorldObjects_Id_Barrel.asset.json",
                R"({"type": "WorldObjectId", "guid": "4e2a1b0c9d8e4f7ab6c5d4e3f2a1b0c9"})");
    level.Write("scenes/Spawner.scene.json", std::string(R"({"objects": [{"name": "Spawner", "components": [
        {"type": "WorldObjectIdListProvider", "_objects": ["4e2a1b0c9d8e4f7ab6c5d4e3f2a1b0c9", null, ")") +
                                                 kWorldCrateGuid + R"("]}]}]})");
    Engine::Scene* scene = level.scenes.LoadSceneNow("Spawner");
    auto* list = scene->Find("Spawner")->GetComponent<World::WorldObjectIdListProvider>();
    ASSERT_NE(list, nullptr);
    // The null entry counts: dropping it would give 2 and move the crate to index 1.
    ASSERT_EQ(list->Objects().size(), 3u);
    EXPECT_EQ(list->Objects()[0]->GetGuid(), *Core::Guid::TryParse("4e2a1b0c9d8e4f7ab6c5d4e3f2a1b0c9"));
    EXPECT_EQ(list->Objects()[1], nullptr) << "an empty slot stays empty";
    auto crate = level.content->FindAsset<World::WorldObjectIdAsset>(kWorldCrateGuid);
    ASSERT_NE(crate, nullptr);
    // Compares the ids themselves where the barrel check above compares guids, since sharing is
    // the point here and not just equal text.
    EXPECT_EQ(list->Objects()[2], crate->Id()) << "the list holds the asset's own id";

    level.Write("scenes/BadList.scene.json", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "WorldObjectIdListProvider", "_objects": ["00000000000000000000000000000abc"]}]}]})");
    try {
        level.scenes.LoadSceneNow("BadList");
        FAIL() << "a catalogue asset was accepted in an id list";
    } catch (const Engine::FormatException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("BadList.scene.json"), std::string::npos) << text;
        // Index 0 is the slot with the catalogue's guid, so the message tells which entry is
        // wrong.
        EXPECT_NE(text.find("_objects/0"), std::string::npos) << text;
    }
}

} // namespace
} // namespace Tarnvale::Testing
