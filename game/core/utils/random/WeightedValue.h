#pragma once

#include <utility>

#include "game/core/utils/random/IWeight.h"

namespace Tarnvale::Utils::Random {

/// An authored value with an int weight.
template <typename T>
struct WeightedValue : IWeight {
    WeightedValue() = default;
    WeightedValue(T v, int weight) : value(std::move(v)), _weight(weight) {}

    float GetWeight() const override { return static_cast<float>(_weight); }

    T value{};
    int _weight = 0;
};

} // namespace Tarnvale::Utils::Random
