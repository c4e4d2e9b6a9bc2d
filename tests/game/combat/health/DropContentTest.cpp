/*
 * Checks the shipped level templates for droppers whose pickups could not work. DropProblems walks
 * a template's object tree once, gathering droppers by name and the skin keys of the pickup pools,
 * and then turns clashes and missing skins into readable lines. One case runs it over the content
 * files, the other over a small template with a known clash.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/ids/GuidFromObject.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Combat::Testing {
namespace {

using Json = nlohmann::json;

/// What is wrong with the drops of one level template: two droppers of one name (their pickups
/// would share an id, so collecting one would hide both), and a dropper whose name-made pickup id
/// has no skin in the level's pickup pool.
std::vector<std::string> DropProblems(const Json& level) {
    // Paths of the droppers by object name; the map's ordering makes the problems come out sorted
    // by name.
    std::map<std::string, std::vector<std::string>> droppers;
    std::vector<std::string> skinKeys;
    // A lambda cannot call itself by name, so it receives itself as self. Matching waits until the
    // walk is over, because a pool may come after the droppers it serves.
    auto walk = [&](auto&& self, const Json& object, const std::string& parent) -> void {
        const std::string name = object.value("name", "");
        // The root adds no leading slash: "Level", then "Level/Yard", then "Level/Yard/Crate".
        const std::string path = parent.empty() ? name : parent + "/" + name;
        for (const Json& component : object.value("components", Json::array())) {
            const std::string type = component.value("type", "");
            if (type == "DropPickupableOnDeath")
                droppers[name].push_back(path);
            if (type == "PickupablesPool")
                for (const Json& binding : component.value("_bindings", Json::array()))
                    skinKeys.push_back(binding.value("_key", ""));
        }
        for (const Json& child : object.value("children", Json::array()))
            self(self, child, path);
    };
    walk(walk, level, "");
    std::vector<std::string> problems;
    for (const auto& [name, paths] : droppers) {
        if (paths.size() > 1) {
            std::string text = "droppers share the name '" + name + "':";
            for (const std::string& path : paths)
                text += " " + path;
            problems.push_back(text);
        }
        // The same name-to-guid function that gives a released pickup its id, so the key here is
        // the one the pool must bind.
        const std::string key = Core::GuidFromObject::CalcGuidFromName(name).ToString();
        bool bound = false;
        // Keys are compared after parsing, so another spelling of the same guid still matches; a
        // key that does not parse is skipped.
        for (const std::string& skin : skinKeys)
            if (auto guid = Core::Guid::TryParse(skin); guid && guid->ToString() == key)
                bound = true;
        if (!bound)
            problems.push_back("the drop of " + paths.front() + " has no pickup skin for id " + key);
    }
    return problems;
}

TEST(DropContent, EveryShippedDropperHasALevelWideNameAndASkinForItsPickup) {
    for (const char* level : {"Level_1", "Level_2", "Mines", "City"}) {
        SCOPED_TRACE(level);
        std::ifstream file(Tarnvale::Testing::SourceDir() / "content" / "templates" / (std::string(level) + ".template.json"));
        // A file that cannot be opened ends the whole test, while a problem in one level lets the
        // remaining levels be checked.
        ASSERT_TRUE(file.good());
        const Json json = Json::parse(file);
        EXPECT_EQ(DropProblems(json), std::vector<std::string>{});
    }
}

TEST(DropContent, TwoDroppersOfOneNameAreNamedWithBothPaths) {
    const Json level = Json::parse(R"({"name": "Level", "children": [
        {"name": "Yard", "children": [{"name": "Crate", "components": [{"type": "DropPickupableOnDeath"}]}]},
        {"name": "Road", "children": [{"name": "Crate", "components": [{"type": "DropPickupableOnDeath"}]}]}]})");
    const auto problems = DropProblems(level);
    // This template has no pool, so the missing skin follows as a second problem; the clash comes
    // first because it is added first for each name.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0], "droppers share the name 'Crate': Level/Yard/Crate Level/Road/Crate");
}

} // namespace
} // namespace Tarnvale::Gameplay::Combat::Testing
