#pragma once

namespace Tarnvale::Testing {

/// Counts live instances: put one in a coroutine frame (as a local or parameter) to prove the frame
/// is destroyed. Call Reset() at the start of a test.
struct Counted {
    static inline int alive = 0;
    static inline int constructed = 0;

    Counted() noexcept { ++alive, ++constructed; }
    Counted(const Counted&) noexcept { ++alive, ++constructed; }
    Counted(Counted&&) noexcept { ++alive, ++constructed; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) = default;
    ~Counted() { --alive; }

    static void Reset() noexcept { alive = 0, constructed = 0; }
};

} // namespace Tarnvale::Testing
