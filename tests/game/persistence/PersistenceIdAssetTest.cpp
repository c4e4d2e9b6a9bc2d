/*
 * Loads id assets from JSON files in a temporary content folder and checks the id, save type and
 * error text that come out. IdContent holds the folder and the registries; a test writes its
 * files, calls Open(), and then looks assets up by guid or through a template.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/SceneManager.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceIdProvider.h"
#include "game/persistence/PersistenceRegistration.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Persistence {
namespace {

/// A content folder of id assets and a template naming one of them through a provider.
struct IdContent {
    Testing::TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    // Declared last so that it is destroyed first, before the registries and the folder it was
    // opened with.
    std::unique_ptr<Engine::ContentDatabase> content;

    // Both registrations come before Open(), since the JSON refers to these types by name.
    IdContent() {
        RegisterPersistenceAssets(assets);
        components.Register<PersistenceIdProvider>("PersistenceIdProvider");
    }
    // Creates the data or templates folder on first use, because an ofstream does not create
    // folders.
    void Write(const std::string& relativePath, const std::string& text) {
        const auto path = dir.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void Open() { content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes); }
};

// P 5 is Expedition; the second asset leaves P out and falls back to Default.
TEST(PersistenceIdAsset, CarriesItsAuthoredSaveTypeAndDefaultsToDefault) {
    IdContent ids;
    ids.Write("data/Chest.asset.json", R"({"type": "PersistenceId", "guid": "0c1d2e3f405162738495a6b7c8d9eaf1", "P": 5})");
    ids.Write("data/Service.asset.json", R"({"type": "PersistenceId", "guid": "1c1d2e3f405162738495a6b7c8d9eaf1"})");
    ids.Write("templates/Chest.template.json",
              R"({"components": [{"type": "PersistenceIdProvider", "_id": "0c1d2e3f405162738495a6b7c8d9eaf1"}]})");
    ids.Open();

    auto chest = ids.content->FindAsset<PersistenceIdAsset>("0c1d2e3f405162738495a6b7c8d9eaf1");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Id().PersistenceType(), PersistenceType::Expedition);
    EXPECT_EQ(chest->Id().GetGuid(), *Core::Guid::TryParse("0c1d2e3f405162738495a6b7c8d9eaf1"));
    auto service = ids.content->FindAsset<PersistenceIdAsset>("1c1d2e3f405162738495a6b7c8d9eaf1");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Id().PersistenceType(), PersistenceType::Default);

    // Equal pointers show that the template refers to the same asset instance, not to a second one
    // with an equal id.
    auto* provider = ids.content->LoadTemplate("Chest")->GetComponent<PersistenceIdProvider>();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->Id(), chest) << "the provider names the one shared asset";
}

// 12 is no save type. The error is expected at FindAsset(), and its message must hold both the
// file name and the path /P of the faulty member, so that the entry can be found in the content.
TEST(PersistenceIdAsset, ASaveTypeOutsideTheTypesFailsNamingTheFile) {
    IdContent ids;
    ids.Write("data/Broken.asset.json", R"({"type": "PersistenceId", "guid": "2c1d2e3f405162738495a6b7c8d9eaf1", "P": 12})");
    ids.Open();
    try {
        ids.content->FindAsset<PersistenceIdAsset>("2c1d2e3f405162738495a6b7c8d9eaf1");
        FAIL() << "the asset must not load";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken.asset.json"), std::string::npos) << message;
        EXPECT_NE(message.find("/P"), std::string::npos) << message;
    }
}

} // namespace
} // namespace Tarnvale::Persistence
