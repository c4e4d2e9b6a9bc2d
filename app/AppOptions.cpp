/*
 * Turns the command-line arguments into an AppOptions value in one left-to-right pass. Each option
 * that takes a value pulls the next argument, and numbers go through one range-checked parser, so
 * a bad value throws std::invalid_argument before any options are returned. A repeated
 * single-value option keeps its last value, while each give is appended in order.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <stdexcept>

namespace Tarnvale::App {

namespace {

constexpr int kMinSize = 64;
constexpr int kMaxSize = 8192;

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" fails the end check, and empty text, a leading space or a plus sign fails too. Both bounds
// are inclusive.
long ParseNumber(const std::string& option, const std::string& text, long min, long max) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw std::invalid_argument(option + ": expected a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max) + ", got \"" + text + "\"");
    return value;
}

/// "NAME=AMOUNT@FRAME".
DeveloperGive ParseGive(const std::string& option, const std::string& text) {
    const auto equals = text.find('=');
    // The search starts at the equals sign, so an @ inside the name is not taken for the
    // separator. For "Wood=12@300", equals is 4 and at is 7, which gives "Wood", "12" and "300".
    const auto at = text.find('@', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || equals == 0 || at == std::string::npos)
        throw std::invalid_argument(option + ": expected CONSUMABLE=AMOUNT@FRAME, got \"" + text + "\"");
    DeveloperGive give;
    give.Consumable = text.substr(0, equals);
    // The upper bound keeps the amount within a 32-bit int, so the cast loses nothing.
    give.Amount = int(ParseNumber(option + " amount", text.substr(equals + 1, at - equals - 1), 1, 1'000'000'000));
    give.Frame = ParseNumber(option + " frame", text.substr(at + 1), 0, 100'000'000);
    return give;
}

} // namespace

const char* AppOptions::Usage() {
    return "usage: tarnvale [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--content DIR]\n"
           "                [--width W] [--height H] [--give CONSUMABLE=AMOUNT@FRAME]... [--script FILE.json]\n"
           "                [--seed N]\n";
}

AppOptions AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advancing i here makes the loop skip the value; arg still refers to the option itself,
        // so error messages name it.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(arg + ": expected a value");
            return args[++i];
        };
        if (arg == "--headless")
            options.Headless = true;
        else if (arg == "--frames")
            options.Frames = ParseNumber(arg, value(), 0, 100'000'000);
        else if (arg == "--screenshot")
            options.Screenshot = std::filesystem::path(value());
        else if (arg == "--data-dir")
            options.DataDir = std::filesystem::path(value());
        else if (arg == "--content")
            options.Content = std::filesystem::path(value());
        else if (arg == "--script")
            options.Script = std::filesystem::path(value());
        else if (arg == "--seed")
            options.Seed = static_cast<std::uint32_t>(ParseNumber(arg, value(), 0, 4'294'967'295L));
        else if (arg == "--give")
            options.Gives.push_back(ParseGive(arg, value()));
        else if (arg == "--width") {
            options.Width = int(ParseNumber(arg, value(), kMinSize, kMaxSize));
            // Either option alone sets this; the other dimension keeps its default.
            options.SizeChosen = true;
        } else if (arg == "--height") {
            options.Height = int(ParseNumber(arg, value(), kMinSize, kMaxSize));
            options.SizeChosen = true;
        }
        else
            throw std::invalid_argument("unknown option \"" + arg + "\"");
    }
    return options;
}

} // namespace Tarnvale::App
