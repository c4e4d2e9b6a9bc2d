#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tarnvale::App {

/// A developer's give of a consumable to the running level (`--give Wood=12@300`).
struct DeveloperGive {
    std::string Consumable;
    int Amount = 0;
    /// The frame from which the give waits for a level whose ledger is ready.
    long Frame = 0;
};

/// The command line of `tarnvale`.
struct AppOptions {
    /// No window: the same game at the fixed frame time.
    bool Headless = false;
    /// Stop after this many frames (none: run until the window closes; headless runs need it or run forever).
    std::optional<long> Frames;
    /// Write a PNG of the last frame here.
    std::optional<std::filesystem::path> Screenshot;
    /// Where saves and preferences go (none: the platform default).
    std::optional<std::filesystem::path> DataDir;
    /// The content root (none: the source tree's content/).
    std::optional<std::filesystem::path> Content;
    /// Plays this script (tests/app/scripts/): fixed frame time, the window's own input ignored,
    /// a fixed clock and seed; the script's end ends the run.
    std::optional<std::filesystem::path> Script;
    /// The run-wide seed (`--seed N`). None: 1 in headless and scripted runs (the script's own
    /// seed first), the OS entropy in a plain window run.
    std::optional<std::uint32_t> Seed;
    /// Developer runs: consumables given to the level at a frame, in order.
    std::vector<DeveloperGive> Gives;
    /// The window's size: portrait, as on a phone. A visible window that was not given a size
    /// shrinks to fit the desktop, keeping the shape; pictures keep the size asked.
    /// Forces the debug-build flag for the run (a test of the debug console); none: the build's.
    std::optional<bool> DebugBuild;
    int Width = 540;
    int Height = 960;
    /// Set when `--width` or `--height` chose the size.
    bool SizeChosen = false;

    /// Parses the arguments after the program name. Throws std::invalid_argument with a message
    /// naming the option for an unknown option, a missing value or a bad number.
    static AppOptions Parse(const std::vector<std::string>& args);
    /// The usage text.
    static const char* Usage();
};

} // namespace Tarnvale::App
