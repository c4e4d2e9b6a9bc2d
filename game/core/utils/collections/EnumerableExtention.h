#pragma once

#include <compare>
#include <functional>
#include <iterator>
#include <ranges>

#include "engine/core/Exceptions.h"

namespace Tarnvale::Utils::EnumerableExtention {

namespace Detail {

template <typename Range, typename Evaluate, typename Better>
std::ranges::range_value_t<Range> BestBy(Range&& en, Evaluate&& evaluate, Better better) {
    auto it = std::ranges::begin(en);
    const auto end = std::ranges::end(en);
    if (it == end)
        throw Engine::InvalidOperationException("Sequence contains no elements");
    std::ranges::range_value_t<Range> best = *it;
    auto bestKey = std::invoke(evaluate, best);
    for (++it; it != end; ++it) {
        auto key = std::invoke(evaluate, *it);
        if (better(key <=> bestKey)) {
            best = *it;
            bestKey = std::move(key);
        }
    }
    return best;
}

} // namespace Detail

/// The element with the greatest key (three-way comparison); ties keep the earliest; each key is
/// evaluated once, in order. Throws InvalidOperationException for an empty sequence.
template <std::ranges::input_range Range, typename Evaluate>
std::ranges::range_value_t<Range> MaxBy(Range&& en, Evaluate&& evaluate) {
    return Detail::BestBy(en, evaluate, [](auto order) { return order > 0; });
}

/// The element with the smallest key; ties keep the earliest. Throws for an empty sequence.
template <std::ranges::input_range Range, typename Evaluate>
std::ranges::range_value_t<Range> MinBy(Range&& en, Evaluate&& evaluate) {
    return Detail::BestBy(en, evaluate, [](auto order) { return order < 0; });
}

} // namespace Tarnvale::Utils::EnumerableExtention
