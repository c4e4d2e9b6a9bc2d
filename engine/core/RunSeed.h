#pragma once

#include <cstdint>
#include <optional>

namespace Engine {

/// Where every random engine of the run takes its seed. Unseeded, each draw comes from the OS
/// entropy; once a run-wide seed is set (a headless or scripted run), the draws are the fixed
/// sequence of that seed, so two runs that make their engines in the same order get the same
/// numbers. Thread-safe.
class RunSeed {
public:
    /// Sets the run-wide seed (none: back to the OS entropy) and restarts its sequence.
    static void Set(std::optional<std::uint32_t> seed);
    /// The run-wide seed, if one is set.
    static std::optional<std::uint32_t> Get();
    /// The next seed for a random engine.
    static std::uint32_t Next();
    /// The next 64 bits (two draws), for engines that take more.
    static std::uint64_t Next64();
};

} // namespace Engine
