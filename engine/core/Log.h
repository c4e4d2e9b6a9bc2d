#pragma once

#include <string_view>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log: info, warning and error lines with one global switch. Safe from any thread.
class Log {
public:
    /// Turns all logging on or off (the game's logger switch).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Write(LogLevel level, std::string_view message);

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        if (IsEnabled())
            Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// A sink that sees every line written while logging is enabled (tests capture lines with it).
    using Sink = void (*)(LogLevel level, std::string_view message, void* user);
    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink, void* user);
    static void RemoveSink(int id);
};

} // namespace Engine
