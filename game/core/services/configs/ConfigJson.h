#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"

// Include only in the .cpp files that define FromConfigJson for record types.
namespace Tarnvale::Core::ConfigJson {

template <typename T>
void ReadValue(const nlohmann::json& json, T& value);

namespace Detail {

/// A member that does not fit its type: where it is inside the record, and why.
class MemberError : public Engine::FormatException {
public:
    MemberError(std::string path, std::string reason)
        : FormatException(path + ": " + reason), _path(std::move(path)), _reason(std::move(reason)) {}
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _path;
    std::string _reason;
};

/// Adds `where` in front of the reason of a failure deeper down ("Rewards[1].Amount: ...").
[[noreturn]] void Rethrow(const std::string& where, const std::exception& reason);
[[noreturn]] void Expected(const char* what, const nlohmann::json& json);

template <typename T>
struct IsVector : std::false_type {};
template <typename U>
struct IsVector<std::vector<U>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename U>
struct IsStringMap<std::map<std::string, U>> : std::true_type {};

template <typename T>
void ReadInteger(const nlohmann::json& json, T& value) {
    if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
            auto n = json.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                Expected("an integer in range", json);
        } else {
            auto n = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
                    Expected("an integer in range", json);
            } else if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) {
                Expected("an integer in range", json);
            }
        }
        value = json.get<T>();
        return;
    }
    if (json.is_number_float()) {
        // 3.0 counts as the integer 3; 3.5 is refused. max + 1 is exact in double for every width.
        double d = json.get<double>();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) ||
            d != std::floor(d))
            Expected("an integer", json);
        value = static_cast<T>(d);
        return;
    }
    Expected("an integer", json);
}

} // namespace Detail

/// Reads one JSON value into `value` by its C++ type: bool, integers (range-checked), floating
/// point, text, enums (by number), std::vector and std::map<std::string, ...> of those, and
/// nested records through their FromConfigJson. Throws on a value of another kind.
template <typename T>
void ReadValue(const nlohmann::json& json, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean())
            Detail::Expected("true or false", json);
        value = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Detail::ReadInteger(json, raw);
        value = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        Detail::ReadInteger(json, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number())
            Detail::Expected("a number", json);
        value = json.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string())
            Detail::Expected("a text", json);
        value = json.get<std::string>();
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!json.is_array())
            Detail::Expected("a list", json);
        T list;
        list.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            try {
                ReadValue(json[i], list[i]);
            } catch (const std::exception& e) {
                Detail::Rethrow("[" + std::to_string(i) + "]", e);
            }
        }
        value = std::move(list);
    } else if constexpr (Detail::IsStringMap<T>::value) {
        if (!json.is_object())
            Detail::Expected("an object", json);
        T map;
        for (const auto& [key, item] : json.items()) {
            try {
                ReadValue(item, map[key]);
            } catch (const std::exception& e) {
                Detail::Rethrow("[\"" + key + "\"]", e);
            }
        }
        value = std::move(map);
    } else {
        if (!json.is_object())
            Detail::Expected("an object", json);
        FromConfigJson(json, value);
    }
}

/// Reads member `name` of the record into `member` when the record has it (and it is not null);
/// otherwise `member` keeps its default. Members of the record with other names are ignored.
template <typename T>
void Read(const nlohmann::json& record, const char* name, T& member) {
    if (!record.is_object())
        Detail::Expected("an object", record);
    auto it = record.find(name);
    if (it == record.end() || it->is_null())
        return;
    try {
        ReadValue(*it, member);
    } catch (const std::exception& e) {
        Detail::Rethrow(std::string(".") + name, e);
    }
}

} // namespace Tarnvale::Core::ConfigJson
