#pragma once

#include <cstdint>

namespace Tarnvale::Gameplay::Ui {

/// Which Euler angles a billboard takes from the camera (flags).
enum class BillboardAxis : std::int32_t {
    None = 0,
    X = 1,
    Y = 2,
    Z = 4,
    All = 7,
};

constexpr bool HasAxis(BillboardAxis set, BillboardAxis axis) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(axis)) != 0;
}

} // namespace Tarnvale::Gameplay::Ui
