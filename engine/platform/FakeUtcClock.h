#pragma once

#include "engine/platform/IUtcClock.h"

namespace Engine {

/// A clock that stands still until told to move: for tests and for headless runs that must be
/// the same every time. Starts at 2026-01-01 00:00 UTC.
class FakeUtcClock final : public IUtcClock {
public:
    static constexpr double DefaultStartUnixSeconds = 1767225600.0;

    FakeUtcClock() : _now(FromUnixSeconds(DefaultStartUnixSeconds)) {}
    explicit FakeUtcClock(TimePoint start) : _now(start) {}

    TimePoint UtcNow() const override { return _now; }

    void Set(TimePoint now) { _now = now; }
    void SetUnixSeconds(double seconds) { _now = FromUnixSeconds(seconds); }
    /// Moves the clock; a negative span sets it back, as a user changing the device clock would.
    template <typename Rep, typename Period>
    void Advance(std::chrono::duration<Rep, Period> span) {
        _now += std::chrono::duration_cast<TimePoint::duration>(span);
    }

private:
    TimePoint _now;
};

} // namespace Engine
