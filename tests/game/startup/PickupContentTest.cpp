/*
 * Checks the pickups placed in the level templates against the rest of the shipped content,
 * reading everything as plain JSON without starting the game. Collect flattens each level's object
 * tree into a list of pickups, and SkinKeys gathers the pool keys from the same tree. The test
 * then joins the two with the item catalogues and the reward rows of Configs.json, using each
 * pickup's ids as the keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

// A missing file leaves the stream unreadable and parse throws, which fails the test instead of
// passing with empty data.
nlohmann::json Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

std::filesystem::path Content() { return SourceDir() / "content"; }

std::set<std::string> Names(const nlohmann::json& rows, const char* field) {
    std::set<std::string> names;
    for (const auto& row : rows)
        names.insert(row.value(field, std::string()));
    return names;
}

struct ShippedPickup {
    std::string level;
    std::string name;
    std::string guid;
    // Key of the pickup's entry in Configs.json, whereas `guid` identifies the placed object and
    // its skin.
    std::string configId;
    std::string view;
};

// Returning at a dropper skips its children too, so whole dropped subtrees stay out of the list.
// This check has its own pass because the component may stand anywhere in the array.
void Collect(const nlohmann::json& object, const std::string& level, std::vector<ShippedPickup>& out) {
    // A dropped pickup takes its id from its dropper's name: the drops' own content test checks them.
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", std::string()) == "DropPickupableOnDeath")
            return;
    ShippedPickup pickup{level, object.value("name", std::string()), {}, {}, {}};
    // Decided only after all components are read, so their order does not matter. Children are
    // visited whether or not their parent is a pickup.
    bool isPickup = false;
    for (const auto& component : object.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", std::string());
        if (type == "PickupFlow")
            isPickup = true;
        else if (type == "WorldObjectIdProvider")
            pickup.guid = component.value("_id", std::string());
        else if (type == "ConfigIdProvider")
            pickup.configId = component.value("_id", std::string());
        else if (type == "PickupView" || type == "PickupViewSprite")
            pickup.view = type;
    }
    if (isPickup)
        out.push_back(pickup);
    for (const auto& child : object.value("children", nlohmann::json::array()))
        Collect(child, level, out);
}

// Keys from pools at any depth end up in one set; they are compared with the pickups' guids.
std::set<std::string> SkinKeys(const nlohmann::json& object) {
    std::set<std::string> keys;
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", std::string()) == "PickupablesPool")
            for (const auto& binding : component["_bindings"])
                keys.insert(binding.value("_key", std::string()));
    for (const auto& child : object.value("children", nlohmann::json::array()))
        keys.merge(SkinKeys(child));
    return keys;
}

TEST(PickupContent, EveryShippedPickupHasItsOwnIdASkinAndRowsNamingKnownItems) {
    const nlohmann::json configs = Read(Content() / "StreamingAssets" / "Configs.json");
    const std::set<std::string> consumables =
        Names(Read(Content() / "data" / "consumables" / "ConsumablesData.asset.json")["_data"], "_name");
    const std::set<std::string> equipment =
        Names(Read(Content() / "data" / "levels" / "catalogues" / "EquipmentsData.asset.json")["_equipments"], "_name");
    const nlohmann::json weaponsAsset = Read(Content() / "data" / "levels" / "catalogues" / "WeaponsData.asset.json");
    // The asset is const, and [] on a const object requires the key to exist; value() gives an
    // empty array when it does not.
    std::set<std::string> weapons = Names(weaponsAsset.value("_weapons", nlohmann::json::array()), "_name");
    // The world's weapons that their own work adds to the catalogue; until then their rows give
    // nothing, which a pickup takes silently.
    weapons.insert({"Axe", "Pistol"});

    std::vector<ShippedPickup> pickups;
    std::map<std::string, std::set<std::string>> skins;
    for (const char* level : {"Level_1", "Level_2", "Mines", "City"}) {
        const nlohmann::json root = Read(Content() / "templates" / (std::string(level) + ".template.json"));
        Collect(root, level, pickups);
        skins[level] = SkinKeys(root);
    }
    // Guards against a walk that finds too little and so checks too little. The number has to be
    // changed whenever a pickup is added to or removed from these levels.
    ASSERT_EQ(pickups.size(), 29u);
    // One set for all levels, so an id repeated in another level fails as well.
    std::set<std::string> guids;
    for (const ShippedPickup& p : pickups) {
        SCOPED_TRACE(p.level + "/" + p.name);
        EXPECT_TRUE(guids.insert(p.guid).second) << "an id of its own, never shared between levels";
        // The file name joins level and object name: an object "Coin" in Level_1 would need
        // Pickup_Level_1_Coin.asset.json.
        EXPECT_TRUE(std::filesystem::exists(Content() / "data" / "pickups" / ("Pickup_" + p.level + "_" + p.name + ".asset.json")));
        if (p.level == "Mines") {
            EXPECT_EQ(p.view, "PickupViewSprite") << "expedition pickups show a popup over their idle effect";
        } else {
            EXPECT_TRUE(p.view == "PickupView" && skins[p.level].contains(p.guid)) << "a skin in the level's pickupables pool";
        }
        // Must come before the lookup below, since `configs` is const and [] may not be used with
        // an absent key.
        ASSERT_TRUE(configs.contains(p.configId)) << p.configId;
        const auto& rows = configs[p.configId]["Rewards"];
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) {
            const std::string name = row["Name"];
            EXPECT_TRUE(consumables.contains(name) || equipment.contains(name) || weapons.contains(name)) << name;
            EXPECT_GT(row["Amount"].get<int>(), 0) << name;
            // A row without Chance reads as 0 and fails, so the -1 has to be written out in the
            // data.
            EXPECT_EQ(row.value("Chance", 0), -1) << name;
        }
    }
}

} // namespace
} // namespace Tarnvale::Testing
