#pragma once

#include <string>
#include <type_traits>

#include <fmt/format.h>

namespace Tarnvale::Pools::Detail {

/// The text form of a pool key for messages: an id's ToString(), a string as it is, else fmt.
template <typename T>
std::string KeyText(const T& key) {
    if constexpr (requires { { key.ToString() } -> std::convertible_to<std::string>; })
        return key.ToString();
    else if constexpr (std::is_convertible_v<const T&, std::string>)
        return std::string(key);
    else if constexpr (std::is_enum_v<T>)
        return fmt::format("{}", static_cast<std::underlying_type_t<T>>(key));
    else
        return fmt::format("{}", key);
}

} // namespace Tarnvale::Pools::Detail
