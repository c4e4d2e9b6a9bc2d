#pragma once

#include <filesystem>

namespace Tarnvale::App {

/// The font the window's canvas draws with: "DefaultFont" of "<content>/fonts/Fonts.json", a
/// font file path (relative paths are taken from the fonts folder). Throws std::runtime_error
/// naming Fonts.json when the file is missing, is not JSON, names no font, or names a font file
/// that is not there.
std::filesystem::path DefaultFontFile(const std::filesystem::path& contentRoot);

} // namespace Tarnvale::App
