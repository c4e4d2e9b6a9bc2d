#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tarnvale::Utils::StringBuilderExtensions {

namespace Detail {

template <typename T>
bool IsSet(const T& obj) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>)
        return obj != nullptr;
    else if constexpr (requires { obj == nullptr; })
        return !(obj == nullptr);
    else if constexpr (requires { obj.has_value(); })
        return obj.has_value();
    else
        return true;
}

} // namespace Detail

/// Appends "<color=green>label</color>\n" when `obj` is set (a non-null pointer or smart pointer, an
/// engaged optional, any plain value) and "<color=red>label</color>\n" when not; returns `sb`.
template <typename T>
std::string& AppendColoredLine(std::string& sb, const T& obj, std::string_view label) {
    sb += "<color=";
    sb += Detail::IsSet(obj) ? "green" : "red";
    sb += '>';
    sb += label;
    sb += "</color>\n";
    return sb;
}

} // namespace Tarnvale::Utils::StringBuilderExtensions
