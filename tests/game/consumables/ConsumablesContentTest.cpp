/*
 * Loads the shipped consumables catalogue through a real ContentDatabase and checks its rows, then
 * checks how broken rows, duplicate rows and config records are treated. ContentFolder copies the
 * shipped assets to a temporary folder, so a test can write a bad file beside them and leave the
 * sources alone. The last two tests need no folder and build their data in memory.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/SceneManager.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesRegistration.h"
#include "game/consumables/RewardAmountConfig.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Consumables::Testing {
namespace {

/// A content folder holding a copy of the shipped consumables assets, plus what a test writes.
struct ContentFolder {
    Tarnvale::Testing::TempDir dir;
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    // Declared last so that it is destroyed first, before the registries and the folder it was
    // built on.
    std::unique_ptr<Engine::ContentDatabase> content;

    ContentFolder() {
        RegisterConsumablesTypes(assets);
        RegisterConsumablesComponents(components);
        // copy creates the consumables folder itself but not its parent, so data must exist first.
        // Without the recursive option it takes the files directly in the folder and leaves out
        // subfolders.
        std::filesystem::create_directories(dir.Path() / "data");
        std::filesystem::copy(Tarnvale::Testing::SourceDir() / "content" / "data" / "consumables",
                              dir.Path() / "data" / "consumables");
        content = std::make_unique<Engine::ContentDatabase>(dir.Path(), components, assets, scenes);
    }

    void Write(const std::string& relativePath, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next line reads it. The parent folder must exist already; a failed open is not
        // reported.
        std::ofstream(dir.Path() / relativePath) << text;
    }

    // Reads the guid from the copied asset instead of repeating it here, so the tests keep working
    // if the asset gets a new one.
    std::string ShippedCatalogueGuid() const {
        std::ifstream in(dir.Path() / "data" / "consumables" / "ConsumablesData.asset.json");
        return nlohmann::json::parse(in)["guid"].get<std::string>();
    }
};

TEST(ConsumablesContent, TheShippedCatalogueHoldsEveryKindWithConsumableIds) {
    ContentFolder folder;
    auto catalogue = folder.content->FindAsset<ConsumablesData>(folder.ShippedCatalogueGuid());
    ASSERT_TRUE(catalogue);
    // ASSERT stops the test on a missing name, because the checks at the end dereference the Wood
    // row.
    for (const char* name : {"Wood", "Stone", "Metal", "Fuel", "Planks"})
        ASSERT_TRUE(catalogue->Contains(name)) << name;
    // The counts are exact, so a row added to the shipped asset needs a change here too.
    EXPECT_EQ(catalogue->GetData(ConsumableType::Regular).size(), 5u);
    for (ConsumableType type : {ConsumableType::Hard, ConsumableType::Soft, ConsumableType::Card})
        EXPECT_EQ(catalogue->GetData(type).size(), 1u) << static_cast<int>(type);
    ASSERT_EQ(catalogue->GetData(ConsumableType::Hidden).size(), 2u) << "HiddenCounter, ScoutOutfit";
    EXPECT_FALSE(catalogue->GetData("ScoutOutfit")->Sprite().empty()) << "its pickup's icon toast shows";
    ASSERT_EQ(catalogue->GetData(ConsumableType::Finds).size(), 3u) << "Compass, SecurityForm, Tape";
    for (const ConsumableData* find : catalogue->GetData(ConsumableType::Finds))
        EXPECT_FALSE(find->Sprite().empty()) << find->Name() << ": a find has a picture";
    EXPECT_TRUE(catalogue->GetData("SecurityForm")->VideoClip().empty()) << "the form opens the picture screen";
    EXPECT_FALSE(catalogue->GetData("Tape")->VideoClip().empty()) << "the tape opens the video screen";
    EXPECT_EQ(catalogue->GetData(ConsumableType::Hard)[0]->Name(), "Crystals");
    EXPECT_EQ(catalogue->GetData(ConsumableType::Soft)[0]->Name(), "Coins");

    const auto& wood = *catalogue->GetData("Wood");
    EXPECT_EQ(wood.Id()->PersistenceType(), Persistence::PersistenceType::Consumable);
    // Compares addresses: the look-up by id must give the very row that the look-up by name gave,
    // not an equal copy.
    EXPECT_EQ(catalogue->GetData(*wood.Id()), &wood);
    EXPECT_EQ(wood.Title().second, "Wood");
}

TEST(ConsumablesContent, ABadRowFailsNamingTheFileAndTheRow) {
    ContentFolder folder;
    // Written after the database was built, so the look-up itself has to find the new file. The
    // row has a name and an amount but no id.
    folder.Write("data/Broken.asset.json", R"({"type": "ConsumablesData", "guid": "0000000000000000000000000000b0b0",
        "_data": [{"_name": "Sand", "_initialAmount": 1}]})");
    // The message is checked as well as the type, which EXPECT_THROW cannot do. An exception of
    // another type passes the catch and fails the test.
    try {
        folder.content->FindAsset("0000000000000000000000000000b0b0");
        FAIL() << "a row without an id was accepted";
    } catch (const Engine::FormatException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken.asset.json"), std::string::npos) << message;
        // The row is named by its place in the JSON, counted from 0.
        EXPECT_NE(message.find("_data/0"), std::string::npos) << message;
        EXPECT_NE(message.find("_id"), std::string::npos) << message;
    }
}

TEST(ConsumablesData, LookUpsReturnTheFirstMatchingRow) {
    auto id = ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid());
    // Another object with the same guid, so a match shows that ids compare by value and not by
    // address.
    auto sameGuid = ConsumablePersistenceId::CreateWithGuid(id->GetGuid());
    // The first row shares its name with the second and its guid with the third, so both look-ups
    // have a choice and must take the first.
    ConsumablesData catalogue({ConsumableData("Wood", id, 1, ConsumableType::Regular, "first"),
                               ConsumableData("Wood", ConsumablePersistenceId::CreateWithGuid(Core::Guid::NewGuid()), 2,
                                              ConsumableType::Regular, "second"),
                               ConsumableData("Logs", sameGuid, 3, ConsumableType::Regular, "third")});
    EXPECT_EQ(catalogue.GetData("Wood")->Title().second, "first");
    EXPECT_EQ(catalogue.GetData(*sameGuid)->Title().second, "first");
    EXPECT_EQ(catalogue.GetData("wood"), nullptr) << "names compare case-sensitively";
    EXPECT_TRUE(catalogue.GetData(ConsumableType::Card).empty());
    // A negative initial amount is refused when the catalogue is built.
    EXPECT_THROW(ConsumablesData({ConsumableData("Sand", id, -1, ConsumableType::Regular)}), Engine::FormatException);
}

TEST(RewardAmountConfig, AConfigRecordWithoutChanceIsAlwaysGiven) {
    RewardAmountConfig row;
    FromConfigJson(nlohmann::json::parse(R"({"Name": "Wood", "Amount": 4})"), row);
    EXPECT_EQ(row.Name, "Wood");
    EXPECT_EQ(row.Amount, 4);
    // A record that leaves out Chance gets this marker value, not a zero chance.
    EXPECT_EQ(row.Chance, RewardAmountConfig::kAlwaysGiven);
    EXPECT_FALSE(row.OneTimePurchase);
    // Text in a number's place must throw and not turn into 0.
    EXPECT_THROW(FromConfigJson(nlohmann::json::parse(R"({"Name": "Wood", "Amount": "four"})"), row),
                 Engine::FormatException);
}

} // namespace
} // namespace Tarnvale::Consumables::Testing
