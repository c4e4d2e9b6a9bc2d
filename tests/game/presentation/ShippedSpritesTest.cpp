#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Ui {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }

/// Every value of the keys `keys` anywhere in `j`, with where it was found.
void Collect(const Json& j, const std::set<std::string>& keys, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (keys.count(it.key()) && it->is_string() && !it->get<std::string>().empty())
                out.insert({it->get<std::string>(), where});
            Collect(*it, keys, where, out);
        }
    } else if (j.is_array()) {
        for (const Json& item : j)
            Collect(item, keys, where, out);
    }
}

/// The shipped sprite atlases read as the game reads them (their pictures are the build's).
class ShippedSprites : public ::testing::Test {
protected:
    ShippedSprites() {
        Engine::RegisterRenderTypes(_components, _assets);
        for (const std::string& guid : _content.AssetGuidsOfType("SpriteAtlas"))
            _sprites.AddAtlas(*_content.FindAsset<Engine::SpriteAtlas>(guid));
    }

    fs::path _root = Testing::SourceDir() / "content";
    Engine::ComponentTypeRegistry _components;
    Engine::AssetTypeRegistry _assets;
    Engine::SceneManager _scenes;
    Engine::ContentDatabase _content{_root, _components, _assets, _scenes};
    Engine::SpriteLibrary _sprites;
};

TEST_F(ShippedSprites, EveryImageConsumableAndEquipmentNamesASpriteThatExists) {
    std::set<std::pair<std::string, std::string>> named;
    for (const auto& entry : fs::recursive_directory_iterator(_root / "templates"))
        if (entry.is_regular_file())
            Collect(Read(entry.path()), {"_spriteName"}, entry.path().filename().string(), named);
    for (const char* asset : {"data/consumables/ConsumablesData.asset.json", "data/levels/catalogues/EquipmentsData.asset.json"})
        Collect(Read(_root / asset), {"_sprite", "_combatPowerSprite", "_attackPowerSprite", "_healthPointSprite"}, asset, named);
    ASSERT_GT(named.size(), 20u);
    // An image may show what a scene's camera draws into its texture (the map).
    std::set<std::pair<std::string, std::string>> targets;
    for (const auto& entry : fs::directory_iterator(_root / "scenes"))
        Collect(Read(entry.path()), {"_targetTexture"}, entry.path().filename().string(), targets);
    std::set<std::string> textures;
    for (const auto& [texture, where] : targets)
        textures.insert(texture);
    for (const auto& [sprite, where] : named) {
        if (textures.contains(sprite))
            continue;
        EXPECT_NE(_sprites.Find(sprite), nullptr) << sprite << " in " << where;
    }
}

TEST_F(ShippedSprites, EveryHudButtonShowsAnIconOnASlicedPanel) {
    const Json hud = Read(_root / "templates/hud/GameplayScreen.template.json");
    const Json* buttons = nullptr;
    for (const Json& child : hud["children"])
        if (child["name"] == "Buttons")
            buttons = &child;
    ASSERT_NE(buttons, nullptr);
    auto image = [](const Json& object) {
        for (const Json& component : object["components"])
            if (component["type"] == "Image")
                return component;
        return Json();
    };
    ASSERT_GE((*buttons)["children"].size(), 9u);
    for (const Json& button : (*buttons)["children"]) {
        const std::string name = button["name"];
        EXPECT_EQ(image(button).value("_type", ""), "Sliced") << name;
        const Engine::Sprite* panel = _sprites.Find(image(button).value("_spriteName", ""));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_GT(panel->frame.border.x, 0.0f) << name;
        const Json* icon = nullptr;
        for (const Json& child : button["children"])
            if (child["name"] == "Icon")
                icon = &child;
        ASSERT_NE(icon, nullptr) << name;
        const std::string sprite = image(*icon).value("_spriteName", "");
        EXPECT_EQ(sprite.rfind("Icon_", 0), 0u) << name << " shows '" << sprite << "'";
        EXPECT_FALSE(icon->contains("children")) << name << " still draws a letter";
    }
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui
