/*
 * Loads the canvas font, the English and Russian string tables and the shipped template files from
 * the content folder, and asks TemplateTextFit which texts overflow their boxes. ShippedFit
 * registers the locales and the texts that code puts into labels, and the first two tests then run
 * Check on real templates. The parameterised test instead builds a tiny template from each FitCase
 * and measures it against its own small string table. In all of them the locales and shown texts
 * are added before Check is called.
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

// A file that cannot be opened gives the parser nothing to read, so parse throws and the test
// fails rather than going on with an empty document.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

/// The canvas font, as the window reads it from content/fonts/Fonts.json.
fs::path CanvasFont() {
    const fs::path fonts = SourceDir() / "content" / "fonts";
    // The font path in the json may be relative, and is then taken from the fonts folder; at()
    // throws when DefaultFont is absent.
    const fs::path file = ReadJson(fonts / "Fonts.json").at("DefaultFont").get<std::string>();
    return file.is_absolute() ? file : fonts / file;
}

TemplateTextFit ShippedFit() {
    TemplateTextFit fit(CanvasFont());
    for (const char* code : {"en", "ru"})
        fit.AddLocale(code, ReadJson(SourceDir() / "content" / "localization" / (std::string(code) + ".json")));
    // Labels code fills from data: what each may show.
    for (const char* row : {"ExpeditionsRow", "ExpeditionsBossRow"})
        for (int slot = 0; slot < 6; ++slot)
            fit.AddShownTexts({row, std::string(row) + "/Quest/Slot" + std::to_string(slot) + "/Description", "Expeditions",
                               "Quest", ""});
    // Every group is crossed with every key, so Mines is also paired with City_1: 2 rows x 2
    // groups x 4 keys make 16 entries.
    for (const char* row : {"ExpeditionsRow", "ExpeditionsBossRow"})
        for (const char* group : {"Mines", "City"})
            for (const char* key : {"Mines_1", "Mines_2", "City_1", "City_2"})
                fit.AddShownTexts({row, std::string(row) + "/Title", "Expeditions", group, key});
    fit.AddShownTexts({"UnlockBuilding", "UnlockBuilding/Title", "UI", "UnlockTitles", ""});
    for (int row = 0; row < 3; ++row)
        fit.AddShownTexts({"UnlockBuilding", "UnlockBuilding/Layout/Rows/List/Row" + std::to_string(row) + "/Name",
                           "Consumables", "Items", ""});
    // The world's short notices: the puzzles' and the gates'.
    fit.AddShownTexts({"SimplePopup", "SimplePopup/Label", "Expeditions", "Puzzles", ""});
    for (const char* gate : {"SecurityFormGate", "OutpostGate"})
        fit.AddShownTexts({"SimplePopup", "SimplePopup/Label", "UI", gate, ""});
    return fit;
}

TEST(TemplateTextFitTest, EveryShippedTextFitsItsBoxInEveryLocale) {
    const TemplateTextFit fit = ShippedFit();
    int templates = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "content" / "templates")) {
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file() || !file.ends_with(".template.json"))
            continue;
        // Counted so that an empty folder, where the loop checks nothing, still fails at the end.
        ++templates;
        // Cutting at the first dot turns ExpeditionsRow.template.json into ExpeditionsRow, the
        // name ShippedFit registers its texts under. ADD_FAILURE does not stop the test, so one
        // run lists every overflow.
        for (const TextOverflow& overflow : fit.Check(file.substr(0, file.find('.')), ReadJson(entry.path())))
            ADD_FAILURE() << overflow.Describe();
    }
    EXPECT_GT(templates, 0) << "no templates found under content/templates";
}

// The shipped expeditions row with its quest labels back in their old box: the check names them.
TEST(TemplateTextFitTest, ANarrowedShippedBoxFailsNamingItsTexts) {
    const TemplateTextFit fit = ShippedFit();
    nlohmann::json row = ReadJson(SourceDir() / "content" / "templates" / "screens" / "expeditions" / "ExpeditionsRow.template.json");
    // The untouched row has to pass first, so that whatever overflows below comes from the edits.
    ASSERT_TRUE(fit.Check("ExpeditionsRow", row).empty());
    // The references edit row in place. Only children[0] of Quest, which is Slot0, is changed; the
    // other slots keep their shipped size.
    for (auto& child : row["children"])
        if (child["name"] == "Quest")
            for (auto& part : child["children"][0]["children"])
                if (part["name"] == "Description")
                    for (auto& component : part["components"]) {
                        if (component["type"] == "Text")
                            component["_fontSize"] = 28;
                        if (component["type"] == "RectTransform")
                            component["_sizeDelta"]["x"] = -200;
                    }
    std::vector<std::string> named;
    for (const TextOverflow& overflow : fit.Check("ExpeditionsRow", row))
        named.push_back(overflow.path + " [" + overflow.locale + "] " + overflow.text);
    // Searched for rather than compared as a whole list, since the narrowed box may overflow with
    // other texts too.
    EXPECT_NE(std::find(named.begin(), named.end(), "ExpeditionsRow/Quest/Slot0/Description [en] Rescue the survivors"), named.end());
    EXPECT_NE(std::find(named.begin(), named.end(), "ExpeditionsRow/Quest/Slot0/Description [ru] Спасите выживших"), named.end());
}

/// One made-up template: a label in a box, and what the check says of it.
struct FitCase {
    std::string name;
    // The label's object name picks where its text comes from: Caption is bound by the Owner
    // component, Title is filled from the Titles table, and Caption2 has neither, so its own _text
    // is measured.
    std::string label;
    nlohmann::json labelComponents;
    std::vector<std::string> expected;
};

nlohmann::json Rect(float width, float height) {
    return {{"type", "RectTransform"}, {"_sizeDelta", {{"x", width}, {"y", height}}}};
}

nlohmann::json Label(const std::string& text, int size) {
    return {{"type", "Text"}, {"_text", text}, {"_fontSize", size}};
}

class TemplateTextFitCaseTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(TemplateTextFitCaseTest, NamesTemplatePathTextAndOverflow) {
    TemplateTextFit fit(CanvasFont());
    fit.AddLocale("en", {{"tables", {{"UI", {{"Long", "Defeat the creatures"}, {"Short", "Go"}}},
                                     {"Titles", {{"Sawmill", "Unlock Sawmill"}, {"Pump", "Unlock the fuel pump at last"}}}}}});
    fit.AddShownTexts({"Popup", "Popup/Panel/Title", "Titles", "", ""});
    const FitCase& c = GetParam();
    const nlohmann::json root = {
        {"name", "Popup"},
        {"components", {Rect(600, 400), {{"type", "Owner"}, {"Caption", {{"Text", "Popup/Panel/Caption"},
                                                                        {"LocalizedText", {{"localizedString", {{"table", "UI"}, {"entry", "Long"}}}}}}}}}},
        {"children", {{{"name", "Panel"}, {"children", {{{"name", c.label}, {"components", c.labelComponents}}}}}}}};
    std::vector<std::string> described;
    // Keeps Describe's text up to " runs" and adds only the direction of the overflow, so the
    // expected strings do not depend on exact glyph widths.
    for (const TextOverflow& overflow : fit.Check("Popup", root))
        described.push_back(overflow.Describe().substr(0, overflow.Describe().find(" runs")) +
                            (overflow.overWidth > 0 ? " wide" : "") + (overflow.overHeight > 0 ? " tall" : ""));
    EXPECT_EQ(described, c.expected);
}

// Each box is sized so that one property decides. Expeditions is a single word that cannot wrap
// into 80, so it is wide; Rescue the survivors wraps at 200 and is too tall for 40 but not for
// 120. Of the two Titles texts only the longer one is reported, and the colour-tagged Go fits 100
// only because its markup is not measured.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateTextFitCaseTest,
    ::testing::Values(
        FitCase{"AuthoredTextFits", "Caption2", {Rect(300, 60), Label("Leave", 30)}, {}},
        FitCase{"AuthoredWordWiderThanItsBox", "Caption2", {Rect(80, 200), Label("Expeditions", 30)},
                {"Popup: Popup/Panel/Caption2 [en] \"Expeditions\" wide"}},
        FitCase{"WrappedLinesTallerThanTheBox", "Caption2", {Rect(200, 40), Label("Rescue the survivors", 28)},
                {"Popup: Popup/Panel/Caption2 [en] \"Rescue the survivors\" tall"}},
        FitCase{"WrappedLinesInATallBoxFit", "Caption2", {Rect(200, 120), Label("Rescue the survivors", 28)}, {}},
        FitCase{"BoundLocalizedTextIsMeasured", "Caption", {Rect(120, 64), Label("", 28)},
                {"Popup: Popup/Panel/Caption [en] \"Defeat the creatures\" tall"}},
        FitCase{"EachShownTextIsMeasured", "Title", {Rect(420, 56), Label("", 40)},
                {"Popup: Popup/Panel/Title [en] \"Unlock the fuel pump at last\" tall"}},
        FitCase{"ArgumentsCountAsNumbers", "Caption2", {Rect(20, 40), Label("{0}", 30)},
                {"Popup: Popup/Panel/Caption2 [en] \"{0}\" wide"}},
        FitCase{"ColourTagsTakeNoRoom", "Caption2", {Rect(100, 40), Label("<color=#FF0000>Go</color>", 30)}, {}},
        FitCase{"ALabelSizedToItsTextGrows", "Caption2",
                {Rect(40, 40), Label("Expeditions", 30),
                 {{"type", "ContentSizeFitter"}, {"_horizontalFit", "PreferredSize"}, {"_verticalFit", "PreferredSize"}}},
                {}}),
    [](const auto& info) { return info.param.name; });

TEST(TemplateTextFitTest, MeasuresCyrillicWiderThanNothing) {
    const TemplateTextFit fit(CanvasFont());
    EXPECT_GT(fit.LineWidth("Спасите выживших", 28), fit.LineWidth("Спасите", 28));
    // Widths add up glyph by glyph, within 0.01, so ab is as wide as a and b measured apart.
    EXPECT_NEAR(fit.LineWidth("ab", 30), fit.LineWidth("a", 30) + fit.LineWidth("b", 30), 0.01f);
}

} // namespace
} // namespace Tarnvale::Testing
