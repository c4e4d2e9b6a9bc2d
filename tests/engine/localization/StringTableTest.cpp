/*
 * Checks how localization JSON becomes string tables, how bad input is reported, and whether the
 * shipped locale files agree with each other. The parsing tests pass literal text straight to
 * StringTable::Parse, so they touch no disk. The source tests go through files, either in the
 * repository's content folder or in a temporary folder made for one test. Because some tests read
 * the shipped content, adding a locale or editing a table can fail them without any code change.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/localization/FileStringTableSource.h"
#include "engine/localization/StringTable.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

TEST(StringTable, ReadsTextsAndKeepsObjectEntriesAsJson) {
    const auto table = StringTable::Parse(
        R"({"code": "en", "name": "English", "tables": {"UI": {"Hi": "Hello", "Items": {"items": ["x", "y"]}}}})",
        "en.json");
    EXPECT_EQ(table.Locale().Code(), "en");
    EXPECT_EQ(table.Locale().ObjectName(), "English (en)");
    EXPECT_EQ(table.Find("UI", "Hi"), "Hello");
    // An object entry is returned as re-serialized compact JSON: the spaces after the colon and
    // comma in the input are gone, so this is not a slice of the source text.
    EXPECT_EQ(table.Find("UI", "Items"), R"({"items":["x","y"]})");
    EXPECT_EQ(table.Find("UI", "Missing"), std::nullopt);
    EXPECT_EQ(table.Find("Other", "Hi"), std::nullopt);
}

struct BadFileRow {
    const char* name;
    const char* json;
    const char* message;
};

class StringTableBadFile : public ::testing::TestWithParam<BadFileRow> {};

TEST_P(StringTableBadFile, FailsNamingTheFileAndThePath) {
    try {
        StringTable::Parse(GetParam().json, "ru.json");
        // FAIL() records the failure and returns from the test, so the catch below does not
        // swallow it. An exception of another type escapes and fails the test too.
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        // This is a substring match, so the message may carry more text around the file name, path
        // and reason.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StringTableBadFile,
    ::testing::Values(BadFileRow{"not_json", "{", "ru.json: $: not valid JSON"},
                      BadFileRow{"not_an_object", "[]", "ru.json: $: expected an object"},
                      BadFileRow{"no_code", R"({"name": "X", "tables": {}})", "ru.json: code: expected a non-empty text"},
                      BadFileRow{"no_tables", R"({"code": "ru", "name": "X"})", "ru.json: tables: expected an object"},
                      BadFileRow{"table_not_object", R"({"code": "ru", "name": "X", "tables": {"UI": 3}})",
                                 "ru.json: tables.UI: expected an object of entries"},
                      BadFileRow{"entry_number", R"({"code": "ru", "name": "X", "tables": {"UI": {"A": 3}}})",
                                 "ru.json: tables.UI.A: expected a text or a JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileStringTableSource, ListsTheShippedLocalesInFileOrder) {
    const auto locales = FileStringTableSource::ReadLocales(Tarnvale::Testing::SourceDir() / "content" / "localization");
    // The count is exact: a third locale file in the content folder has to be added here as well.
    ASSERT_EQ(locales.size(), 2u);
    EXPECT_EQ(locales[0].Code(), "en");
    EXPECT_EQ(locales[1].Code(), "ru");
}

TEST(FileStringTableSource, RefusesAFileWhoseCodeDiffersFromItsName) {
    Tarnvale::Testing::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadLocales opens it.
    std::ofstream(dir / "de.json") << R"({"code": "fr", "name": "X", "tables": {}})";
    EXPECT_THROW(FileStringTableSource::ReadLocales(dir.Path()), FormatException);
}

TEST(FileStringTableSource, RefusesACodeThatIsNoPlainName) {
    FileStringTableSource source(Tarnvale::Testing::SourceDir() / "content" / "localization");
    auto load = source.LoadAsync(Locale::FromCode("../settings/BuildSettings"));
    // The refusal is carried by the task: LoadAsync itself returns normally, the task is already
    // faulted without any loop being run, and GetResult rethrows the error.
    EXPECT_EQ(load.Status(), TaskStatus::Faulted);
    EXPECT_THROW(load.GetResult(), ArgumentException);
}

TEST(FileStringTableSource, AFolderWithoutLocaleFilesIsAnError) {
    Tarnvale::Testing::TempDir dir;
    EXPECT_THROW(FileStringTableSource::ReadLocales(dir.Path()), InvalidOperationException);
}

TEST(ShippedStringTables, EveryLocaleHasTheSameEntries) {
    const auto folder = Tarnvale::Testing::SourceDir() / "content" / "localization";
    const auto english = FileStringTableSource::ReadFile(folder / "en.json");
    for (const auto& locale : FileStringTableSource::ReadLocales(folder)) {
        const auto table = FileStringTableSource::ReadFile(folder / (locale.Code() + ".json"));
        // Entries are compared in both directions, because one direction alone would accept extra
        // entries on the other side. Only presence is checked, not the text.
        for (const auto& [tableName, entries] : english.Entries())
            for (const auto& [entry, text] : entries)
                EXPECT_TRUE(table.Find(tableName, entry).has_value()) << locale.Code() << " lacks " << tableName << "/" << entry;
        for (const auto& [tableName, entries] : table.Entries())
            for (const auto& [entry, text] : entries)
                EXPECT_TRUE(english.Find(tableName, entry).has_value()) << "en lacks " << tableName << "/" << entry;
    }
}

} // namespace
} // namespace Engine
