#pragma once

#include <string_view>

namespace Tarnvale::Utils {

/// Diagnostics tagged with the type of whoever writes them. Writes nothing: callers may build their
/// text, but must not rely on it being shown anywhere. Every call returns at once with no effect.
class TypeTaggedLogger {
public:
    template <typename T>
    static void SelfLog(std::string_view /*message*/) {}
    template <typename T>
    static void SelfLogWarning(std::string_view /*message*/) {}
    template <typename T>
    static void SelfLogError(std::string_view /*message*/) {}
};

} // namespace Tarnvale::Utils
