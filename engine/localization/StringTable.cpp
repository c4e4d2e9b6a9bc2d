/*
 * Turns the JSON text of one locale into texts filed by table and entry name, and looks them up.
 * Parse checks the shape from the root down and throws at the first wrong value, so a caller gets
 * a whole StringTable or none.
 */
#include "engine/localization/StringTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& fileName, const std::string& path, const std::string& what) {
    throw FormatException(fileName + ": " + path + ": " + what);
}

std::string RequireText(const Json& root, const char* key, const std::string& fileName) {
    auto it = root.find(key);
    // The type is tested before the text is read, because get would throw the library's own
    // exception for a value that is not a string.
    if (it == root.end() || !it->is_string() || it->get<std::string>().empty())
        Fail(fileName, key, "expected a non-empty text");
    return it->get<std::string>();
}

} // namespace

StringTable StringTable::Parse(std::string_view json, const std::string& fileName) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error& e) {
        // A syntax error thus reaches the caller as the same exception type as a wrong shape, with
        // "$" for the document root.
        Fail(fileName, "$", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!root.is_object())
        Fail(fileName, "$", "expected an object");
    StringTable result(Engine::Locale(RequireText(root, "code", fileName), RequireText(root, "name", fileName)));
    auto tables = root.find("tables");
    if (tables == root.end() || !tables->is_object())
        Fail(fileName, "tables", "expected an object of tables");
    for (auto table = tables->begin(); table != tables->end(); ++table) {
        const std::string tablePath = "tables." + table.key();
        if (!table->is_object())
            Fail(fileName, tablePath, "expected an object of entries");
        for (auto entry = table->begin(); entry != table->end(); ++entry) {
            // A text is stored without its quotes, an object or array as compact JSON: {"a": 1} is
            // kept as {"a":1}. A number, boolean or null fails with a path such as
            // tables.UI.loading.
            if (entry->is_string())
                result.Set(table.key(), entry.key(), entry->get<std::string>());
            else if (entry->is_object() || entry->is_array())
                result.Set(table.key(), entry.key(), entry->dump());
            else
                Fail(fileName, tablePath + "." + entry.key(), "expected a text or a JSON object");
        }
    }
    return result;
}

std::optional<std::string> StringTable::Find(const std::string& table, const std::string& entry) const {
    auto t = _tables.find(table);
    if (t == _tables.end())
        return std::nullopt;
    auto e = t->second.find(entry);
    if (e == t->second.end())
        return std::nullopt;
    return e->second;
}

void StringTable::Set(const std::string& table, const std::string& entry, std::string text) {
    // The table is created by its first entry, so one that is empty in the JSON is not kept;
    // setting an entry again replaces its text.
    _tables[table][entry] = std::move(text);
}

} // namespace Engine
