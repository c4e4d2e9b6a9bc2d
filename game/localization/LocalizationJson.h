#pragma once

#include <optional>
#include <string>

namespace Tarnvale::Localization::LocalizationJson {

/// The JSON path of a key path: "items/2/name" gives "items[2].name". None when it cannot be
/// made (a first piece that is a number).
std::optional<std::string> JsonPathFromKeyPath(const std::string& keyPath);

/// Narrows a table entry by a key path. A text without "{" comes back unchanged; a JSON object
/// gives the text of the token the path selects (a string without quotes, anything else as
/// JSON), or none when the path selects nothing. A text that is no JSON object, or a path that
/// cannot be made or read, gives the text unchanged.
std::optional<std::string> SelectByKeyPath(const std::string& text, const std::string& keyPath);

} // namespace Tarnvale::Localization::LocalizationJson
