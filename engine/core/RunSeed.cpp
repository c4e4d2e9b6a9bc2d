/*
 * Each call locks one process-wide state, whose generator is restarted by Set and stepped only by
 * draws made while a seed is present.
 */
#include "engine/core/RunSeed.h"

#include <mutex>
#include <random>

namespace Engine {

namespace {

struct SeedState {
    std::mutex mutex;
    std::optional<std::uint32_t> seed;
    std::mt19937 sequence;
};

SeedState& State() {
    // Built on first use with thread-safe initialisation, so static initialisers elsewhere can
    // draw seeds too.
    static SeedState state;
    return state;
}

} // namespace

void RunSeed::Set(std::optional<std::uint32_t> seed) {
    SeedState& state = State();
    std::lock_guard lock(state.mutex);
    state.seed = seed;
    if (seed)
        state.sequence.seed(*seed);
}

std::optional<std::uint32_t> RunSeed::Get() {
    SeedState& state = State();
    std::lock_guard lock(state.mutex);
    return state.seed;
}

std::uint32_t RunSeed::Next() {
    SeedState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.seed)
        return std::random_device{}();
    return static_cast<std::uint32_t>(state.sequence());
}

std::uint64_t RunSeed::Next64() {
    // Naming the first draw fixes the order: it fills the upper 32 bits, the second the lower.
    const std::uint64_t high = Next();
    return (high << 32) ^ Next();
}

} // namespace Engine
