/*
 * Checks the shipped JSON content against the sprite atlases: names have to resolve, icons have to
 * be pictures and different things have to look different. Free functions walk a content folder on
 * disk and return plain lists, which the tests turn into failures. Since the folder is an
 * argument, one test can run two of these functions on a small made-up tree and prove that they do
 * report faults. Names are resolved in two ways: through the SpriteLibrary the fixture fills from
 * the content database, and through a name-to-SVG map read straight from the atlas JSON, which the
 * parameterized suite uses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// An unreadable file or malformed JSON makes parse throw, so the calling test fails instead of
// checking an empty document.
Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }

/// Every value of the keys `keys` anywhere in `j`, with where it was found.
void Collect(const Json& j, const std::set<std::string>& keys, const std::string& where,
             std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Only non-empty strings under a wanted key are kept. The set holds (value, where)
            // pairs, so a sprite used five times in one file counts once, but the same sprite in
            // two files counts twice.
            if (keys.count(it.key()) && it->is_string() && !it->get<std::string>().empty())
                out.insert({it->get<std::string>(), where});
            Collect(*it, keys, where, out);
        }
    } else if (j.is_array()) {
        for (const Json& item : j)
            Collect(item, keys, where, out);
    }
}

/// Every sprite a content file names: the text of any key ending in "sprite", "spriteName" or
/// "icon" (any case) that is neither an object path nor a GUID. The local notifications' icons name the
/// phone's own notification drawables, not sprites.
void CollectSpriteNames(const Json& j, const std::string& where, std::set<std::pair<std::string, std::string>>& out) {
    // regex_match has to cover the whole key, so "_spriteName" and "LeaveIcon" match while
    // "_icons" or "_spriteSize" do not. The regexes are static because this function calls itself
    // for each nested value and building them is slow.
    static const std::regex key(".*(sprite|spritename|icon)", std::regex::icase);
    static const std::regex guid("[0-9a-fA-F]{32}");
    static const std::set<std::string> deviceIcons = {"_smallIcon", "_largeIcon"};
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it->is_string() && std::regex_match(it.key(), key) && !deviceIcons.contains(it.key())) {
                const std::string value = it->get<std::string>();
                // A slash marks an object path such as "Row/Lock", and exactly 32 hex digits mark
                // a GUID; neither is looked up as a sprite. The key is added to the location so
                // that a failure tells which field of the file to mend.
                if (!value.empty() && value.find('/') == std::string::npos && !std::regex_match(value, guid))
                    out.insert({value, where + ": " + it.key()});
            }
            CollectSpriteNames(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const Json& item : j)
            CollectSpriteNames(item, where, out);
    }
}

/// Each atlas sprite's drawing (content/art/...), by sprite name.
std::map<std::string, fs::path> Drawings(const fs::path& content) {
    std::map<std::string, fs::path> drawings;
    for (const auto& entry : fs::directory_iterator(content / "data/art")) {
        // Each entry directly in data/art is parsed before its type is known, so the folder has to
        // hold nothing but JSON files. Assets of other types are then passed over.
        const Json atlas = Read(entry.path());
        if (atlas.value("type", "") != "SpriteAtlas")
            continue;
        // "_svg" is relative to content/art: "icons/Wood.svg" becomes content/art/icons/Wood.svg.
        // If two sprites have the same name, the one read last replaces the other.
        for (const Json& sprite : atlas["_sprites"])
            drawings[sprite["_name"]] = content / "art" / sprite["_svg"].get<std::string>();
    }
    return drawings;
}

/// The icons whose drawing is a letter standing in for a picture (a <text> element in an icon's SVG).
std::vector<std::string> LetterIcons(const fs::path& content) {
    std::vector<std::string> letters;
    for (const auto& [name, svg] : Drawings(content)) {
        std::ifstream in(svg);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind with position 0 can only match at the start, so this is a prefix test. Drawings
        // whose sprite name lacks the "Icon_" prefix may contain text without being listed.
        if (name.rfind("Icon_", 0) == 0 && text.find("<text") != std::string::npos)
            letters.push_back(name + " (" + svg.filename().string() + ")");
    }
    return letters;
}

/// The sprite names content files name that no atlas has, each with where it is named.
std::vector<std::string> MissingSprites(const fs::path& content, const Engine::SpriteLibrary& sprites) {
    // A sorted set gives the result a fixed order, although directory iteration has none. The
    // exact comparison of lists in the test below can rely on that.
    std::set<std::pair<std::string, std::string>> named;
    // The recursive iterator throws if one of these folders does not exist, so a made-up content
    // tree needs all three.
    for (const char* folder : {"templates", "data", "scenes"})
        for (const auto& entry : fs::recursive_directory_iterator(content / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                CollectSpriteNames(Read(entry.path()), entry.path().filename().string(), named);
    // An image may show what a scene's camera draws into its texture (the map).
    std::set<std::pair<std::string, std::string>> targets;
    if (fs::exists(content / "scenes"))
        for (const auto& entry : fs::directory_iterator(content / "scenes"))
            Collect(Read(entry.path()), {"_targetTexture"}, entry.path().filename().string(), targets);
    // Only the texture names matter from here on; the scene they came from is dropped. A name in
    // this set is accepted even though no atlas holds it.
    std::set<std::string> textures;
    for (const auto& [texture, where] : targets)
        textures.insert(texture);
    std::vector<std::string> missing;
    for (const auto& [sprite, where] : named)
        if (!textures.contains(sprite) && !sprites.Find(sprite))
            missing.push_back(sprite + " in " + where);
    return missing;
}

/// The shipped sprite atlases read as the game reads them (their pictures are the build's).
class ShippedSprites : public ::testing::Test {
protected:
    // The content database is built with references to both registries while they are still empty.
    // The render types are registered here, before the first atlas is asked for.
    ShippedSprites() {
        Engine::RegisterRenderTypes(_components, _assets);
        for (const std::string& guid : _content.AssetGuidsOfType("SpriteAtlas"))
            _sprites.AddAtlas(*_content.FindAsset<Engine::SpriteAtlas>(guid));
    }

    // Members are constructed in the order they are declared, and _content takes the four above it
    // in its initializer. Moving it above them would hand it objects that do not exist yet.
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
    // Guards against an empty pass: if the templates moved or the key were renamed, nothing would
    // be collected and the loop below would have nothing to complain about. The count is of
    // distinct (sprite, file) pairs.
    ASSERT_GT(named.size(), 20u);
    // Every key that names a sprite, in every template, data asset and scene.
    for (const std::string& missing : MissingSprites(_root, _sprites))
        ADD_FAILURE() << "no sprite " << missing;
}

// ADD_FAILURE does not stop the test, so one run lists each offending icon.
TEST_F(ShippedSprites, NoIconIsALetterStandingInForADrawing) {
    for (const std::string& letter : LetterIcons(_root))
        ADD_FAILURE() << letter << " draws a letter";
}

// Tests the checks themselves on a tree with one good icon, one letter icon and one unknown name.
// Without it, a check that had stopped finding anything would look the same as flawless content.
TEST_F(ShippedSprites, TheChecksNameAMissingSpriteAndALetterIcon) {
    Testing::TempDir dir;
    const fs::path content = dir.Path() / "content";
    for (const char* folder : {"data/art", "art/icons", "templates", "scenes"})
        fs::create_directories(content / folder);
    // Each ofstream is a temporary that closes at the end of its statement, so the files are
    // complete before the functions read them back.
    std::ofstream(content / "data/art/IconsAtlas.asset.json")
        << R"({"type": "SpriteAtlas", "_sprites": [{"_name": "Icon_Wood", "_svg": "icons/Wood.svg"},)"
           R"( {"_name": "Icon_Lock", "_svg": "icons/Lock.svg"}]})";
    std::ofstream(content / "art/icons/Wood.svg") << R"(<svg viewBox="0 0 8 8"><circle r="4"/></svg>)";
    std::ofstream(content / "art/icons/Lock.svg") << R"(<svg viewBox="0 0 8 8"><text>L</text></svg>)";
    std::ofstream(content / "templates/Row.template.json")
        << R"({"name": "Row", "components": [{"type": "Image", "_spriteName": "Icon_Wood"}],)"
           R"( "children": [{"name": "Lock", "components": [{"type": "Image", "_spriteName": "Icon_Gone",)"
           R"( "_icon": "Row/Lock"}]}]})";
    EXPECT_EQ(LetterIcons(content), std::vector<std::string>{"Icon_Lock (Lock.svg)"});
    // The lookup uses the shipped atlases, not the atlas written above, so Icon_Wood has to exist
    // in the real content for this to hold. "Row/Lock" under "_icon" is absent from the result
    // because of its slash.
    EXPECT_EQ(MissingSprites(content, _sprites), std::vector<std::string>{"Icon_Gone in Row.template.json: _spriteName"});
}

TEST_F(ShippedSprites, EveryHudButtonShowsAnIconOnASlicedPanel) {
    const Json hud = Read(_root / "templates/hud/GameplayScreen.template.json");
    // Points into hud, which is const and outlives the loop, so the pointer stays valid. It stays
    // null if no child has the name, and the assertion stops the test before it is dereferenced.
    const Json* buttons = nullptr;
    for (const Json& child : hud["children"])
        if (child["name"] == "Buttons")
            buttons = &child;
    ASSERT_NE(buttons, nullptr);
    // Returns a copy of the first Image component, or a null Json if there is none. Calling
    // value() on a null Json throws, so a button without an Image still fails the test.
    auto image = [](const Json& object) {
        for (const Json& component : object["components"])
            if (component["type"] == "Image")
                return component;
        return Json();
    };
    // Keeps the loop from passing over an empty or shortened list of buttons.
    ASSERT_GE((*buttons)["children"].size(), 9u);
    for (const Json& button : (*buttons)["children"]) {
        const std::string name = button["name"];
        EXPECT_EQ(image(button).value("_type", ""), "Sliced") << name;
        const Engine::Sprite* panel = _sprites.Find(image(button).value("_spriteName", ""));
        ASSERT_NE(panel, nullptr) << name;
        // A sliced image needs a border to keep its edges unstretched, so a panel sprite with a
        // zero left border would not do.
        EXPECT_GT(panel->frame.border.x, 0.0f) << name;
        const Json* icon = nullptr;
        for (const Json& child : button["children"])
            if (child["name"] == "Icon")
                icon = &child;
        ASSERT_NE(icon, nullptr) << name;
        const std::string sprite = image(*icon).value("_spriteName", "");
        EXPECT_EQ(sprite.rfind("Icon_", 0), 0u) << name << " shows '" << sprite << "'";
        // The icon has to be a leaf: a child object, such as a text label, would be drawn on top
        // of the picture.
        EXPECT_FALSE(icon->contains("children")) << name << " still draws a letter";
    }
}

/// A kind of thing of which each one shows its own drawing: who names which sprite.
struct OwnDrawingCase {
    std::string name;
    // Returns (who, sprite) pairs. Pairs with the same "who" may share a drawing, so the choice of
    // that string decides what has to be distinct.
    std::vector<std::pair<std::string, std::string>> (*members)(const fs::path& content);
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const OwnDrawingCase& row, std::ostream* out) { *out << row.name; }

// Gives one pair per weapon level, all under the weapon's name, so levels of one weapon may look
// alike but two weapons may not. A level without "_sprite" yields an empty name, which the test
// reports as no drawing.
std::vector<std::pair<std::string, std::string>> WeaponSprites(const fs::path& content) {
    std::vector<std::pair<std::string, std::string>> out;
    const Json data = Read(content / "data/levels/catalogues/WeaponsData.asset.json");
    for (const Json& weapon : data["_weapons"])
        for (const Json& level : weapon["_levels"])
            out.push_back({weapon["_name"], level.value("_sprite", "")});
    return out;
}

std::vector<std::pair<std::string, std::string>> ConsumableSprites(const fs::path& content) {
    std::vector<std::pair<std::string, std::string>> out;
    const Json data = Read(content / "data/consumables/ConsumablesData.asset.json");
    for (const Json& consumable : data["_data"])
        out.push_back({consumable["_name"], consumable.value("_sprite", "")});
    return out;
}

// The expeditions list's objective rows: the creature, chest, survivor and leave kinds (finds and
// resources show their consumable's icon).
std::vector<std::pair<std::string, std::string>> ObjectiveSprites(const fs::path& content) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::directory_iterator(content / "data/expeditions"))
        if (entry.path().filename().string().find("_ExpeditionAdditional") != std::string::npos) {
            const Json data = Read(entry.path());
            // The key serves as the owner: two expedition files may use the same chest icon, but a
            // chest and a survivor may not share one. An absent key gives an empty name and so a
            // failure.
            for (const char* key : {"_enemyIcon", "_chestIcon", "_survivorIcon", "LeaveIcon"})
                out.push_back({key, data.value(key, "")});
        }
    return out;
}

// The lock over an entry that cannot be entered yet, in every row template that has one.
std::vector<std::pair<std::string, std::string>> LockSprites(const fs::path& content) {
    std::vector<std::pair<std::string, std::string>> out;
    // A std::function rather than auto, because the lambda has to call itself by name to descend
    // into the children.
    std::function<void(const Json&)> walk = [&](const Json& object) {
        if (object.value("name", "") == "Lock")
            for (const Json& component : object["components"])
                if (component["type"] == "Image")
                    out.push_back({"Lock", component.value("_spriteName", "")});
        if (object.contains("children"))
            for (const Json& child : object["children"])
                walk(child);
    };
    for (const auto& entry : fs::recursive_directory_iterator(content / "templates/screens"))
        if (entry.is_regular_file())
            walk(Read(entry.path()));
    return out;
}

class OwnDrawings : public ::testing::TestWithParam<OwnDrawingCase> {};

TEST_P(OwnDrawings, EachOneShowsADrawingOfItsOwn) {
    const fs::path content = Testing::SourceDir() / "content";
    const auto drawings = Drawings(content);
    const auto members = GetParam().members(content);
    // A case that collected nothing, say after a file pattern changed, would otherwise pass.
    ASSERT_FALSE(members.empty());
    std::map<fs::path, std::string> ownerOf;
    for (const auto& [who, sprite] : members) {
        const auto drawing = drawings.find(sprite);
        if (drawing == drawings.end()) {
            ADD_FAILURE() << who << " shows '" << sprite << "', which is no drawing of ours";
            continue;
        }
        // Ownership is keyed by SVG path, not sprite name, so two names for one file count as
        // sharing. emplace leaves an existing entry alone: if A claims Wood.svg, a second pair
        // from A passes because the stored owner equals it, while one from B fails and names both.
        const auto [it, first] = ownerOf.emplace(drawing->second, who);
        EXPECT_TRUE(first || it->second == who) << who << " and " << it->second << " share " << sprite;
    }
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, hence "objective_kinds".
INSTANTIATE_TEST_SUITE_P(Content, OwnDrawings,
                         ::testing::Values(OwnDrawingCase{"weapons", WeaponSprites},
                                           OwnDrawingCase{"consumables", ConsumableSprites},
                                           OwnDrawingCase{"objective_kinds", ObjectiveSprites},
                                           OwnDrawingCase{"locks", LockSprites}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Ui
