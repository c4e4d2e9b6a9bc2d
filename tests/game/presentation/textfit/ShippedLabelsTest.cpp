/*
 * Checks that the shipped content gives unlock popups and expedition quest kinds a label in
 * English and in Russian. Each test builds a font and string-table lookup with Locales(), parses
 * template or data JSON through ReadShipped(), and resolves bindings with Localized(), where an
 * empty result counts as a failure. CollectComponents() finds the popup views by component type
 * and hands back pointers into the parsed tree, so the root JSON has to outlive the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/game/presentation/textfit/TemplateTextFit.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields no input, so parse() throws and the test fails instead of
// running on empty data.
nlohmann::json ReadShipped(const fs::path& relative) {
    std::ifstream in(SourceDir() / "content" / relative);
    return nlohmann::json::parse(in);
}

TemplateTextFit Locales() {
    TemplateTextFit fit(ReadShipped("fonts/Fonts.json").at("DefaultFont").get<std::string>());
    for (const char* code : {"en", "ru"})
        fit.AddLocale(code, ReadShipped(fs::path("localization") / (std::string(code) + ".json")));
    return fit;
}

// Walks depth first and joins names with '/', so a node "Popup" under "Root" is listed as
// "Root/Popup". Components that are not objects or have no type are skipped.
void CollectComponents(const nlohmann::json& node, const std::string& parentPath, const std::string& type,
                       std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    if (!node.is_object())
        return;
    const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (node.contains("components") && node["components"].is_array())
        for (const auto& component : node["components"])
            if (component.is_object() && component.contains("type") && component["type"] == type)
                out.emplace_back(path, &component);
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"])
            CollectComponents(child, path, type, out);
}

// "UNLOCK" alone says nothing: each unlockable of the base levels names its building in both locales.
TEST(ShippedLabelsTest, EveryUnlockPopupNamesItsBuilding) {
    const TemplateTextFit fit = Locales();
    for (const char* level : {"Level_1", "Level_2"}) {
        const nlohmann::json root = ReadShipped(fs::path("templates") / (std::string(level) + ".template.json"));
        std::vector<std::pair<std::string, const nlohmann::json*>> views;
        CollectComponents(root, "", "UnlockBuildingView", views);
        // Without this check a level whose tree holds no matching component would pass with
        // nothing tested.
        EXPECT_FALSE(views.empty()) << level;
        for (const auto& [path, view] : views) {
            EXPECT_FALSE(view->value("_titleText", "").empty()) << path << " has no title";
            for (const char* locale : {"en", "ru"})
                EXPECT_FALSE(fit.Localized(locale, view->value("_tileLocalized", nlohmann::json::object())).empty())
                    << path << "'s title is not in the " << locale << " strings";
        }
    }
}

// Every quest kind the expeditions list shows reads its own label, in both locales.
TEST(ShippedLabelsTest, EveryQuestKindOfTheExpeditionsListHasItsLabel) {
    const TemplateTextFit fit = Locales();
    for (const char* group : {"Mines", "City"}) {
        const nlohmann::json asset = ReadShipped(fs::path("data") / "expeditions" / (std::string(group) + "_ExpeditionAdditional.asset.json"));
        std::vector<std::string> english;
        for (const char* kind : {"enemy", "chest", "survivor", "pickup", "collect"}) {
            // For "enemy" this gives "_enemyQuestLabel"; the matching binding is read from
            // "_enemyQuestLocalized".
            const std::string label = std::string("_") + kind + "QuestLabel";
            EXPECT_FALSE(asset.value(label, "").empty()) << group << ": " << label;
            for (const char* locale : {"en", "ru"})
                EXPECT_FALSE(fit.Localized(locale, asset.value(std::string("_") + kind + "QuestLocalized", nlohmann::json::object())).empty())
                    << group << ": the " << kind << " label is not in the " << locale << " strings";
            english.push_back(fit.Localized("en", asset.value(std::string("_") + kind + "QuestLocalized", nlohmann::json::object())));
        }
        // adjacent_find compares neighbours only, so equal labels must first be sorted next to
        // each other. Two missing labels, both empty, also count as equal.
        std::sort(english.begin(), english.end());
        EXPECT_EQ(std::adjacent_find(english.begin(), english.end()), english.end()) << group << ": two kinds read the same label";
    }
}

} // namespace
} // namespace Tarnvale::Testing
