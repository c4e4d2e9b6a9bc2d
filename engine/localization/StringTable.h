#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/localization/Locale.h"

namespace Engine {

/// Every string table of one locale. Read from JSON:
///   {"code": "en", "name": "English", "tables": {"UI": {"loading": "Loading", "items": {...}}}}
/// An entry is a text, or a JSON object or array kept as its JSON text (localized data that
/// bindings narrow with a key path).
class StringTable {
public:
    StringTable() = default;
    explicit StringTable(Engine::Locale locale) : _locale(std::move(locale)) {}

    /// Parses the JSON text of one locale file. Throws FormatException "<file>: <path>: <what>".
    static StringTable Parse(std::string_view json, const std::string& fileName);

    const Engine::Locale& Locale() const { return _locale; }

    /// The entry's text, or none when the table or the entry is missing.
    std::optional<std::string> Find(const std::string& table, const std::string& entry) const;
    void Set(const std::string& table, const std::string& entry, std::string text);

    using TableMap = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;
    /// Every table by name, each with its entries by name.
    const TableMap& Entries() const { return _tables; }

private:
    Engine::Locale _locale;
    TableMap _tables;
};

} // namespace Engine
