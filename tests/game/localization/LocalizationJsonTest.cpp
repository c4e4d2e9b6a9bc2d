/*
 * Pins down two operations with tables of rows: turning a slash-separated key path into a JSON
 * path, and using a key path to pick one value out of a localized entry that is itself JSON. A
 * path that can be read but leads nowhere selects nothing, while an entry that is no JSON object,
 * or a path that cannot be read, gives back the whole entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/localization/LocalizationJson.h"

namespace Tarnvale::Localization {
namespace {

struct KeyPathRow {
    const char* name;
    const char* keyPath;
    // Empty when the key path has no JSON form: a leading number has no slot before it to carry
    // the brackets.
    std::optional<std::string> jsonPath;
};

class KeyPathToJsonPath : public ::testing::TestWithParam<KeyPathRow> {};

// In "items/2/name" the 2 attaches to the piece before it, giving "items[2].name". In "grid/0/1"
// the slot of grid is already taken by the 0, so the 1 gets a piece of its own: "grid[0].[1]".
TEST_P(KeyPathToJsonPath, PutsNumbersInBracketsOnTheSlotBefore) {
    EXPECT_EQ(LocalizationJson::JsonPathFromKeyPath(GetParam().keyPath), GetParam().jsonPath);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, KeyPathToJsonPath,
                         ::testing::Values(KeyPathRow{"member", "title", "title"},
                                           KeyPathRow{"index_then_member", "items/2/name", "items[2].name"},
                                           KeyPathRow{"two_indices", "grid/0/1", "grid[0].[1]"},
                                           KeyPathRow{"nested_members", "a/b/c", "a.b.c"},
                                           KeyPathRow{"first_piece_a_number", "0/name", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SelectRow {
    const char* name;
    const char* entry;
    const char* keyPath;
    std::optional<std::string> expected;
};

class SelectByKeyPath : public ::testing::TestWithParam<SelectRow> {};

TEST_P(SelectByKeyPath, NarrowsAJsonEntry) {
    EXPECT_EQ(LocalizationJson::SelectByKeyPath(GetParam().entry, GetParam().keyPath), GetParam().expected);
}

const char* const kItems = R"({"items": ["x", "y"], "title": "Camp", "count": 3, "grid": [["a", "b"]], "nested": {"list": [{"name": "Wood"}]}})";

// A selected string comes back without its quotes, while other values come back as compact JSON
// text, so the blank in ["x", "y"] is gone. "items/5" is a valid path beyond the two items and
// selects nothing, but "1/name" has no JSON path, as the table above shows, and so returns the
// entry unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, SelectByKeyPath,
    ::testing::Values(SelectRow{"array_item", kItems, "items/1", "y"},
                      SelectRow{"plain_member_without_quotes", kItems, "title", "Camp"},
                      SelectRow{"number_as_json_text", kItems, "count", "3"},
                      SelectRow{"array_as_json_text", kItems, "items", R"(["x","y"])"},
                      SelectRow{"deep_path", kItems, "nested/list/0/name", "Wood"},
                      SelectRow{"array_in_array", kItems, "grid/0/1", "b"},
                      SelectRow{"missing_member_selects_nothing", kItems, "absent", std::nullopt},
                      SelectRow{"index_past_the_end_selects_nothing", kItems, "items/5", std::nullopt},
                      SelectRow{"plain_entry_ignores_the_path", "Hello", "items/1", "Hello"},
                      SelectRow{"format_text_is_no_object", "Level {0}", "", "Level {0}"},
                      SelectRow{"array_entry_is_no_object", R"(["x"])", "0", R"(["x"])"},
                      SelectRow{"path_starting_with_a_number", kItems, "1/name", kItems},
                      SelectRow{"negative_index_cannot_be_read", kItems, "items/-1", kItems}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarnvale::Localization
