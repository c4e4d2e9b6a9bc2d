#pragma once

#include <cstdint>
#include <string_view>

namespace Tarnvale::Gameplay::Ui {

/// Where on the screen a view template belongs.
enum class ScreenEntryPointType : std::int32_t {
    MainUI = 0,
    Top = 1,
    Bot = 2,
    Left = 3,
    Right = 4,
};

/// The names of the entry points.
struct ScreenEntryPoint {
    static constexpr std::string_view MainUI = "mainUI";
    static constexpr std::string_view Top = "ui_top";
    static constexpr std::string_view Bot = "ui_bot";
    static constexpr std::string_view Left = "ui_left";
    static constexpr std::string_view Right = "ui_right";

    /// The name of an entry point; throws NotImplementedException for a value outside 0..4.
    static std::string_view GetEntryPointName(ScreenEntryPointType type);
};

} // namespace Tarnvale::Gameplay::Ui
