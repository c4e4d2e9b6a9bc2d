#pragma once

#include <cstdint>

namespace Tarnvale::Gameplay::Ui {

/// How a screen was opened; the view keeps the value of its current showing.
enum class ScreenOpenType : std::int32_t {
    Cheat = 0,
    RequiredClick = 1,
    Auto = 2,
    Interactable = 3,
};

} // namespace Tarnvale::Gameplay::Ui
