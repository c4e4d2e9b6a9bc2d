/*
 * Checks how the default font is looked up through fonts/Fonts.json in a content folder. Each
 * table row writes a broken list, or none, into a fresh temporary folder and expects a
 * runtime_error whose message holds both the list's path and the row's reason. A last test expects
 * the shipped list to name a file that exists.
 */
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/FontList.h"
#include "tests/support/TempDir.h"

namespace {

struct FontRow {
    std::string name;
    const char* fontsJson; // null: no Fonts.json at all
    std::string expectedError;
};

class FontListErrors : public ::testing::TestWithParam<FontRow> {};

TEST_P(FontListErrors, NameTheFontListAndWhatIsWrong) {
    Tarnvale::Testing::TempDir content;
    std::filesystem::create_directories(content.Path() / "fonts");
    // The fonts folder is made for every row, so a null text tests a missing list and not a
    // missing folder.
    if (GetParam().fontsJson)
        std::ofstream(content.Path() / "fonts" / "Fonts.json") << GetParam().fontsJson;
    try {
        Tarnvale::App::DefaultFontFile(content.Path());
        FAIL() << "a broken font list is refused";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((content.Path() / "fonts" / "Fonts.json").string()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expectedError), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FontList, FontListErrors,
    ::testing::Values(FontRow{"missing", nullptr, "missing"}, FontRow{"not_json", "{ DefaultFont", "not valid JSON"},
                      FontRow{"no_font_named", R"({"Other": 1})", "/DefaultFont: expected the path of a font file"},
                      FontRow{"font_not_there", R"({"DefaultFont": "Nowhere.ttf"})", "no font file at"}),
    [](const auto& info) { return info.param.name; });

TEST(FontList, TheShippedListNamesAnInstalledFont) {
    const auto font = Tarnvale::App::DefaultFontFile(Tarnvale::Testing::SourceDir() / "content");
    EXPECT_TRUE(std::filesystem::is_regular_file(font)) << font;
}

} // namespace
