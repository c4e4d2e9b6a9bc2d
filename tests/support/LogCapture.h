/*
 * Adds a sink to the engine's log for the object's lifetime and appends each line under a mutex
 * that the readers take too, so a test can look while other threads log.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Tarnvale::Testing {

/// Records every log line written while it lives.
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };

    LogCapture() { _id = Engine::Log::AddSink(&LogCapture::OnLine, this); }
    ~LogCapture() { Engine::Log::RemoveSink(_id); }
    // The sink holds this object's address, and a copy would remove the same id twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy, which the caller can walk without the lock.
    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

    /// True when some line of the level contains the text.
    bool Contains(Engine::LogLevel level, const std::string& text) const {
        std::lock_guard lock(_mutex);
        for (const auto& line : _lines)
            if (line.level == level && line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

private:
    // Static, so `user` brings back the `this` given to AddSink. The text is copied because the
    // view owns nothing.
    static void OnLine(Engine::LogLevel level, std::string_view message, void* user) {
        auto* self = static_cast<LogCapture*>(user);
        std::lock_guard lock(self->_mutex);
        self->_lines.push_back({level, std::string(message)});
    }

    int _id = 0;
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

} // namespace Tarnvale::Testing
