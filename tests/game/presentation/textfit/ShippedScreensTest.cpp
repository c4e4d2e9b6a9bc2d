/*
 * Checks shipped screens in two ways: that popups and quest kinds have strings in English and
 * Russian, and that buttons and titles keep a distance from the edge of their panel. The label
 * tests resolve bindings through TemplateTextFit and treat an empty string as a failure. The
 * layout test finds a frame and its parts by name with Child(), turns their RectTransform data
 * into rectangles with RectIn(), and compares each part with the frame's size. The helpers return
 * pointers into the parsed JSON, so the root must stay alive and unchanged while they are used.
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

// Parsing throws when the file is missing or malformed, which ends the test as a failure.
nlohmann::json ReadShipped(const fs::path& relative) {
    std::ifstream in(SourceDir() / "content" / relative);
    return nlohmann::json::parse(in);
}

// The font path is used just as Fonts.json gives it, without the SourceDir() prefix, so a relative
// one resolves against the working directory.
TemplateTextFit Locales() {
    TemplateTextFit fit(ReadShipped("fonts/Fonts.json").at("DefaultFont").get<std::string>());
    for (const char* code : {"en", "ru"})
        fit.AddLocale(code, ReadShipped(fs::path("localization") / (std::string(code) + ".json")));
    return fit;
}

// Appends to `out` without clearing it. Two components on one node get the same path, which is
// what lets the unlock test match a view with another component beside it.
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
        // What a weapon breaks open (the fallen log) has no pay-in popup to title.
        std::vector<std::pair<std::string, const nlohmann::json*>> broken;
        CollectComponents(root, "", "UnlockBuildingDie", broken);
        // Counts the views before the broken ones are skipped, so a level where each view is
        // skipped still passes this check.
        EXPECT_FALSE(views.empty()) << level;
        for (const auto& [path, view] : views) {
            // Both lists build their paths in the same way from the same root, so equal paths mean
            // the two components belong to the same named node.
            const bool byBreaking = std::any_of(broken.begin(), broken.end(), [&](const auto& b) { return b.first == path; });
            if (byBreaking)
                continue;
            EXPECT_FALSE(view->value("_titleText", "").empty()) << path << " has no title";
            // A view with no binding falls back to an empty object, for which Localized() returns
            // an empty string, so the missing binding is reported here and not thrown.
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
            const std::string label = std::string("_") + kind + "QuestLabel";
            EXPECT_FALSE(asset.value(label, "").empty()) << group << ": " << label;
            for (const char* locale : {"en", "ru"})
                EXPECT_FALSE(fit.Localized(locale, asset.value(std::string("_") + kind + "QuestLocalized", nlohmann::json::object())).empty())
                    << group << ": the " << kind << " label is not in the " << locale << " strings";
            english.push_back(fit.Localized("en", asset.value(std::string("_") + kind + "QuestLocalized", nlohmann::json::object())));
        }
        // Sorting brings equal labels together for adjacent_find. Only the English texts are
        // compared; Russian ones are checked just for being present.
        std::sort(english.begin(), english.end());
        EXPECT_EQ(std::adjacent_find(english.begin(), english.end()), english.end()) << group << ": two kinds read the same label";
    }
}

/// A part's rect in its parent's, from the parent's bottom-left corner.
struct PartRect {
    float left, bottom, right, top;
};

// Falls back when either the field or the axis is absent, so a rect that stores only "x" still
// gets a default for "y".
float Axis(const nlohmann::json& rect, const char* field, const char* axis, float fallback) {
    return rect.contains(field) && rect[field].contains(axis) ? rect[field][axis].get<float>() : fallback;
}

// Resolves anchors, pivot, size and offset on each axis separately. With no fields at all, a rect
// is 100 units wide and centred: in a parent of 1080 it spans 490 to 590.
PartRect RectIn(const nlohmann::json& rect, float parentWidth, float parentHeight) {
    PartRect out{};
    const float parent[2] = {parentWidth, parentHeight};
    float low[2], high[2];
    const char* axes[2] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
        const float minAnchor = Axis(rect, "_anchorMin", axes[i], 0.5f) * parent[i];
        const float maxAnchor = Axis(rect, "_anchorMax", axes[i], 0.5f) * parent[i];
        const float pivot = Axis(rect, "_pivot", axes[i], 0.5f);
        // The size is the anchor span plus the delta, so stretched parts have a negative delta.
        // Anchors 0 and 1 in a parent of 1080 with a delta of -80 give 1000; with pivot 0.5 and no
        // offset the pivot lies at 540 and the part spans 40 to 1040.
        const float size = maxAnchor - minAnchor + Axis(rect, "_sizeDelta", axes[i], 100.0f);
        const float at = minAnchor + (maxAnchor - minAnchor) * pivot + Axis(rect, "_anchoredPosition", axes[i], 0.0f);
        low[i] = at - pivot * size;
        high[i] = low[i] + size;
    }
    out = {low[0], low[1], high[0], high[1]};
    return out;
}

// Looks at direct children only and returns the first with that name, or null when there is none.
const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (child.value("name", "") == name)
                return &child;
    return nullptr;
}

const nlohmann::json* RectOf(const nlohmann::json& node) {
    if (node.contains("components"))
        for (const auto& component : node["components"])
            if (component.value("type", "") == "RectTransform")
                return &component;
    return nullptr;
}

// One screen to check: `frame` must be a direct child of the template's root, and each of `parts`
// a direct child of that frame.
struct FrameCase {
    std::string name;
    std::string templateFile;
    std::string frame;
    std::vector<std::string> parts;
};

class PartsInsideTheirFrameTest : public ::testing::TestWithParam<FrameCase> {};

// A button on the frame's edge reads as part of the frame, not of the screen: each keeps a margin.
TEST_P(PartsInsideTheirFrameTest, KeepAMarginFromTheFramesEdge) {
    constexpr float kMargin = 16.0f;
    const FrameCase& c = GetParam();
    const nlohmann::json root = ReadShipped(fs::path("templates") / c.templateFile);
    const nlohmann::json* frame = Child(root, c.frame);
    ASSERT_NE(frame, nullptr) << c.frame;
    ASSERT_NE(RectOf(*frame), nullptr);
    // The root is taken to fill a 1080 x 1920 canvas. Only the frame's size is used afterwards,
    // because part rectangles are measured from the frame's own corner and its position on screen
    // cancels out.
    const PartRect box = RectIn(*RectOf(*frame), 1080.0f, 1920.0f);
    const float width = box.right - box.left, height = box.top - box.bottom;
    for (const std::string& name : c.parts) {
        const nlohmann::json* part = Child(*frame, name);
        ASSERT_NE(part, nullptr) << name;
        const PartRect r = RectIn(*RectOf(*part), width, height);
        // The bounds are inclusive: in a frame 900 wide, a part may span exactly 16 to 884. EXPECT
        // lets the remaining sides and parts be checked after one fails.
        EXPECT_GE(r.left, kMargin) << name;
        EXPECT_GE(r.bottom, kMargin) << name;
        EXPECT_LE(r.right, width - kMargin) << name;
        EXPECT_LE(r.top, height - kMargin) << name;
    }
}

// The lambda makes each case's name part of the test name, so names must be unique and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Screens, PartsInsideTheirFrameTest,
    ::testing::Values(
        FrameCase{"ExpeditionResult", "screens/expeditions/ExpeditionResult.template.json", "Panel",
                  {"CloseButton", "StayButton", "LeaveButton", "AdButton", "Title"}},
        FrameCase{"ExpeditionRevive", "screens/expeditions/ExpeditionRevive.template.json", "Panel",
                  {"AdButton", "PriceButton", "NoThanksButton"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Testing
