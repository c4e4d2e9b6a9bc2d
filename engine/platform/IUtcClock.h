#pragma once

#include <chrono>

namespace Engine {

/// Wall-clock time in UTC. The only way the game reads the date and time, so tests can set it.
class IUtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~IUtcClock() = default;

    /// Now, in UTC. May jump backwards when the device clock is set back.
    virtual TimePoint UtcNow() const = 0;

    /// Seconds, with fraction, from 1970-01-01 00:00 UTC to now.
    double UnixSeconds() const { return ToUnixSeconds(UtcNow()); }

    static double ToUnixSeconds(TimePoint time) {
        return std::chrono::duration<double>(time.time_since_epoch()).count();
    }
    static TimePoint FromUnixSeconds(double seconds) {
        return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
    }
};

} // namespace Engine
