/*
 * Keeps typed settings in one in-memory map and moves them to and from a JSON file with a section
 * per type. The constructor fills the map through Load; getters and setters then touch memory
 * alone, and Save rebuilds the whole document from the map. Load collects into a separate map and
 * takes it over once the entire file has passed its checks, so a file counts completely or not at
 * all. Content that fails a check goes to KeepBrokenFileAside, which tries to rename the file so
 * that a later Save does not write over it.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {
namespace {

// File layout: {"Int": {key: n}, "Float": {key: x}, "String": {key: "text"}}.
constexpr const char* IntSection = "Int";
constexpr const char* FloatSection = "Float";
constexpr const char* StringSection = "String";

// Null means either a missing key or a key holding another type, as get_if returns null on a type
// mismatch; the getters turn both into their default. After SetInt("a", 3), GetFloat("a", 1.5f)
// gives 1.5, not 3. The pointer reaches into the map, so it must not be kept past a change to that
// entry.
template <typename T>
const T* Find(const std::map<std::string, std::variant<int, float, std::string>>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Expects an integer JSON number. The parser stores non-negative integers as unsigned, so
// 2147483648 is refused in the first branch, while -2147483648 takes the second and fits. Reading
// 18446744073709551615 as int64 instead would wrap it to -1, which would pass.
bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    auto n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

} // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path filePath) : _filePath(std::move(filePath)) { Load(); }

bool PlayerPrefs::HasKey(const std::string& key) const { return _values.contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { _values.erase(key); }
void PlayerPrefs::DeleteAll() { _values.clear(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    const int* value = Find<int>(_values, key);
    return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(_values, key);
    return value ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(_values, key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { _values[key] = value; }
void PlayerPrefs::SetFloat(const std::string& key, float value) { _values[key] = value; }
void PlayerPrefs::SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }

void PlayerPrefs::Save() {
    nlohmann::json ints = nlohmann::json::object();
    nlohmann::json floats = nlohmann::json::object();
    nlohmann::json strings = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = static_cast<double>(*f); // exact: every float is a double
        else
            strings[key] = std::get<std::string>(value);
    }
    // A list of pairs that each begin with a string becomes a JSON object. Empty sections are
    // written too.
    nlohmann::json root = {{IntSection, ints}, {FloatSection, floats}, {StringSection, strings}};
    // Invalid UTF-8 in a string value is replaced rather than failing the whole save.
    AtomicFile::Write(_filePath, root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
}

void PlayerPrefs::Load() {
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(_filePath);
    } catch (const IOException& e) {
        Log::Error("Player preferences could not be read, starting empty: {}", e.what());
        return;
    }
    if (!text)
        return;

    std::map<std::string, Value> loaded;
    try {
        auto root = nlohmann::json::parse(*text);
        if (!root.is_object())
            throw FormatException("the top level is not an object");
        // A missing section gives null and is skipped, while one of the wrong kind throws and
        // rejects the whole file.
        auto section = [&](const char* name) -> const nlohmann::json* {
            auto it = root.find(name);
            if (it == root.end())
                return nullptr;
            if (!it->is_object())
                throw FormatException(std::string("\"") + name + "\" is not an object");
            return &*it;
        };
        if (auto* ints = section(IntSection))
            for (const auto& [key, value] : ints->items()) {
                // The type test must come first, because FitsInt reads the value as an integer. A
                // value written as 3.0 is a float to the parser and is refused.
                if (!value.is_number_integer() || !FitsInt(value))
                    throw FormatException("\"Int\".\"" + key + "\" is not a 32-bit integer");
                loaded[key] = value.get<int>();
            }
        // The sections fill the same map in turn, so a key found in several of them ends up with
        // the last one's value and type.
        if (auto* floats = section(FloatSection))
            for (const auto& [key, value] : floats->items()) {
                // A number past the float range would read as an infinity no setting wants.
                if (!value.is_number() || !(std::fabs(value.get<double>()) < 0x1.ffffffp+127))
                    throw FormatException("\"Float\".\"" + key + "\" is not a finite 32-bit number");
                loaded[key] = static_cast<float>(value.get<double>());
            }
        if (auto* strings = section(StringSection))
            for (const auto& [key, value] : strings->items()) {
                if (!value.is_string())
                    throw FormatException("\"String\".\"" + key + "\" is not a text");
                loaded[key] = value.get<std::string>();
            }
    } catch (const std::exception& e) {
        KeepBrokenFileAside(e.what());
        return;
    }
    _values = std::move(loaded);
}

void PlayerPrefs::KeepBrokenFileAside(const std::string& reason) {
    std::filesystem::path aside;
    // Takes the first free number: with ".broken-1" present and ".broken-2" absent, the file
    // becomes ".broken-2". An error from exists also returns false and ends the search.
    for (int n = 1;; ++n) {
        aside = _filePath.string() + ".broken-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(aside, ec))
            break;
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing, so construction can still finish
    // with an empty store.
    std::filesystem::rename(_filePath, aside, ec);
    if (ec)
        Log::Error("Player preferences file '{}' is broken ({}) and could not be kept aside ({}); starting empty",
                   _filePath.string(), reason, ec.message());
    else
        Log::Error("Player preferences file '{}' is broken ({}); kept as '{}', starting empty", _filePath.string(),
                   reason, aside.string());
}

} // namespace Engine
