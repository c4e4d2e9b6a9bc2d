/*
 * Loads the shipped equipment catalogue through a real content database and compares it with the
 * shipped configs and consumables. The assets are first copied into a temporary folder, which lets
 * a test add a broken asset without touching the source tree. Configs and consumables are read
 * straight from the source tree, so a change to that data can fail these tests with no change in
 * code.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/CombatRegistration.h"
#include "game/combat/equipment/EquipmentConfig.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/health/HealthConfig.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

constexpr const char* kEquipmentsDataGuid = "e5a7c9db4c6f4b8dae5a7c9db4c6f4b3";

// A file that cannot be opened reads as empty, and the parse then throws, so a wrong path fails
// the test.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

/// A content folder holding a copy of the shipped equipment assets.
struct EquipmentContent {
    Tarnvale::Testing::TempDir dir;
    // The registries and the scene manager are declared before the database that is built on them,
    // so they are destroyed after it.
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    std::unique_ptr<Engine::ContentDatabase> content;

    EquipmentContent() {
        RegisterCombatTypes(components, assets);
        const auto shipped = Tarnvale::Testing::SourceDir() / "content" / "data";
        // The copies below need their parent folders to exist. Copying a directory without options
        // takes the files directly inside it and leaves out its subfolders.
        std::filesystem::create_directories(dir.Path() / "data" / "catalogues");
        std::filesystem::copy(shipped / "equipment", dir.Path() / "data" / "equipment");
        std::filesystem::copy(shipped / "levels" / "catalogues" / "EquipmentsData.asset.json",
                              dir.Path() / "data" / "catalogues" / "EquipmentsData.asset.json");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
    }
};

TEST(CombatContent, TheEquipmentCatalogueHoldsBackpackHelmetAndVestWithTheirConfigs) {
    EquipmentContent folder;
    auto data = folder.content->FindAsset<EquipmentsData>(kEquipmentsDataGuid);
    ASSERT_NE(data, nullptr);
    FakeConfigs configs;
    configs.records = ReadJson(Tarnvale::Testing::SourceDir() / "content" / "StreamingAssets" / "Configs.json");
    std::vector<std::string> consumables;
    // The names of the known consumables, against which each price row is checked further down; a
    // misspelt name in a config would otherwise pass.
    const auto ledger =
        ReadJson(Tarnvale::Testing::SourceDir() / "content" / "data" / "consumables" / "ConsumablesData.asset.json");
    for (const auto& row : ledger.at("_data"))
        consumables.push_back(row.at("_name"));

    std::vector<std::string> names;
    for (const auto& item : data->GetData()) {
        // Adds the item's name to any failure in this round, since the same checks run for all of
        // them.
        SCOPED_TRACE(item.Name());
        names.push_back(item.Name());
        EXPECT_EQ(item.Id()->PersistenceType(), Persistence::PersistenceType::Equipment);
        EXPECT_EQ(item.Levels().size(), 3u);
        const auto config = Core::ConfigsServiceExtension::Get<EquipmentConfig>(configs, item.ConfigId());
        const auto& levels = config.Upgrade().Levels();
        // The loop below indexes two arrays of three numbers by level, so another count has to
        // stop the test here.
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_TRUE(levels[0].Price().empty()) << "an item is found, not bought";
        // One table serves all three items: each gives 20, 40 and 60 health and 2, 4 and 7 damage
        // over its levels.
        const int health[] = {20, 40, 60};
        const int damage[] = {2, 4, 7};
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].Health(), health[i]);
            EXPECT_EQ(levels[i].Damage(), damage[i]);
            for (const auto& row : levels[i].Price())
                EXPECT_NE(std::find(consumables.begin(), consumables.end(), row.Name), consumables.end()) << row.Name;
        }
        EXPECT_EQ(levels[1].Price().size(), 2u);
        EXPECT_EQ(levels[2].Price().size(), 3u);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Backpack", "Helmet", "Vest"}));
    ASSERT_NE(data->GetInventoryEquipmentId(), nullptr);
    EXPECT_TRUE(data->GetInventoryEquipmentId()->Equals(*data->GetData("Backpack")->Id()));
    // Looking an item up by id and by name must lead to the same object, not to an equal copy.
    EXPECT_EQ(data->GetData(*data->GetData("Vest")->Id()), data->GetData("Vest"));
    EXPECT_EQ(Core::ConfigsServiceExtension::Get<HealthConfig>(configs, "PlayerHealth").Health, 100);
}

TEST(CombatContent, AnItemWithoutAConfigIdFailsNamingTheAssetAndTheRow) {
    EquipmentContent folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before FindAsset reads it. The row has a name and an id and lacks only its config id.
    std::ofstream(folder.dir.Path() / "data" / "Broken.asset.json")
        << R"({"type": "EquipmentsData", "guid": "00000000000000000000000000000e01",
              "_equipments": [{"_name": "Cap", "_id": "7f73baf9d8684e45a6ec1c3e55728af0"}]})";
    try {
        folder.content->FindAsset<EquipmentsData>("00000000000000000000000000000e01");
        FAIL() << "an item without a config id";
    } catch (const Engine::FormatException& e) {
        // The message has to lead a content author to the spot: the asset, the list and the absent
        // field.
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken"), std::string::npos) << message;
        EXPECT_NE(message.find("_equipments"), std::string::npos) << message;
        EXPECT_NE(message.find("_configId"), std::string::npos) << message;
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
