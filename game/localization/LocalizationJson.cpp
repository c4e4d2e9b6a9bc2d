/*
 * Picks one value out of a JSON object stored as text, following a slash-separated key path.
 * SelectByKeyPath parses the text, has JsonPathFromKeyPath rewrite the path into dotted slots with
 * bracketed indices, then walks the tree slot by slot. Text that is not a JSON object, or a path
 * that cannot be read, gives the text back unchanged; a readable path that leads nowhere gives
 * none.
 */
#include "game/localization/LocalizationJson.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tarnvale::Localization::LocalizationJson {

namespace {

using Json = nlohmann::ordered_json;

// Accepts a piece only if all of it is a number that fits 32 bits: "2" passes, while "2a" and
// "2147483648" do not and so count as names.
bool ParseInt32(const std::string& piece, std::int32_t& value) {
    const char* end = piece.data() + piece.size();
    auto [ptr, error] = std::from_chars(piece.data(), end, value);
    return error == std::errc() && ptr == end && !piece.empty();
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return pieces;
        start = at + 1;
    }
}

/// Why a walk stopped: it found the token, the path selects nothing, or the path is unreadable.
enum class Walk { Found, Nothing, Broken };

/// Walks one slot "name[1][2]" down from `token`.
Walk WalkSlot(const Json*& token, const std::string& slot) {
    const auto bracket = slot.find('[');
    const std::string name = slot.substr(0, bracket);
    // A slot of indices alone ("[1]", after "grid[0]") indexes on where the walk stands.
    if (name.empty() && bracket != 0)
        return Walk::Broken;
    if (!name.empty()) {
        if (!token->is_object())
            return Walk::Nothing;
        auto member = token->find(name);
        if (member == token->end())
            return Walk::Nothing;
        token = &*member;
    }
    std::size_t at = bracket;
    while (at != std::string::npos && at < slot.size()) {
        const auto close = slot.find(']', at);
        std::int32_t index = 0;
        if (close == std::string::npos || !ParseInt32(slot.substr(at + 1, close - at - 1), index) || index < 0)
            return Walk::Broken;
        if (!token->is_array() || static_cast<std::size_t>(index) >= token->size())
            return Walk::Nothing;
        token = &(*token)[static_cast<std::size_t>(index)];
        at = close + 1;
    }
    return Walk::Found;
}

} // namespace

// "items/2/name" becomes "items[2].name". In "grid/0/1" the 0 joins "grid" and leaves its own slot
// empty; the 1 then joins that empty slot, giving "grid[0].[1]".
std::optional<std::string> JsonPathFromKeyPath(const std::string& keyPath) {
    std::vector<std::string> slots = Split(keyPath, '/');
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::int32_t index = 0;
        if (!ParseInt32(slots[i], index))
            continue;
        // A leading index has no earlier slot to attach to.
        if (i == 0)
            return std::nullopt;
        slots[i - 1] += "[" + slots[i] + "]";
        slots[i].clear();
    }
    std::string path;
    bool first = true;
    for (const auto& slot : slots) {
        if (slot.empty() && !first)
            continue;
        if (!first)
            path += ".";
        path += slot;
        first = false;
    }
    return path;
}

std::optional<std::string> SelectByKeyPath(const std::string& text, const std::string& keyPath) {
    if (text.find('{') == std::string::npos)
        return text;
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return text;
    const auto path = JsonPathFromKeyPath(keyPath);
    if (!path)
        return text;
    const Json* token = &root;
    // An empty key path gives an empty path, so the walk is skipped and the whole object is
    // returned as compact JSON.
    if (!path->empty()) {
        for (const auto& slot : Split(*path, '.')) {
            const Walk walk = WalkSlot(token, slot);
            if (walk == Walk::Broken)
                return text;
            if (walk == Walk::Nothing)
                return std::nullopt;
        }
    }
    // Strings come back without quotes, other values as JSON text, so the number 5 gives "5".
    return token->is_string() ? token->get<std::string>() : token->dump();
}

} // namespace Tarnvale::Localization::LocalizationJson
