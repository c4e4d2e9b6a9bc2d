#pragma once

#include <atomic>
#include <cstdint>

namespace Tarnvale::Testing {

/// Counts calls of the global operator new in a program that includes tests/support/CountingNew.h
/// in exactly one of its sources (elsewhere the count stays 0 and IsCounting() is false).
class AllocationCounter {
public:
    /// Every operator new call since start-up, on all threads.
    static std::uint64_t Total() noexcept { return Calls().load(std::memory_order_relaxed); }
    /// True when the program replaced operator new with the counting one.
    static bool IsCounting() noexcept { return Installed().load(std::memory_order_relaxed); }

    static std::atomic<std::uint64_t>& Calls() noexcept {
        static std::atomic<std::uint64_t> calls{0};
        return calls;
    }
    static std::atomic<bool>& Installed() noexcept {
        static std::atomic<bool> installed{false};
        return installed;
    }

    /// Starts counting from now.
    AllocationCounter() noexcept : _start(Total()) {}
    /// operator new calls since construction (or the last Restart()).
    std::uint64_t Count() const noexcept { return Total() - _start; }
    void Restart() noexcept { _start = Total(); }

private:
    std::uint64_t _start;
};

} // namespace Tarnvale::Testing
