/*
 * Finds the font file the window draws with by reading one entry of a small JSON list under the
 * content root. It works in one pass, and each problem it checks for ends in a runtime_error that
 * begins with the list's own path.
 */
#include "app/FontList.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tarnvale::App {

std::filesystem::path DefaultFontFile(const std::filesystem::path& contentRoot) {
    const std::filesystem::path folder = contentRoot / "fonts";
    const std::filesystem::path file = folder / "Fonts.json";
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": missing: the window needs the content's font list");
    nlohmann::json json;
    try {
        in >> json;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!json.is_object() || !json.contains("DefaultFont") || !json["DefaultFont"].is_string())
        throw std::runtime_error(file.string() + ": /DefaultFont: expected the path of a font file");
    std::filesystem::path font = json["DefaultFont"].get<std::string>();
    if (font.is_relative())
        font = folder / font;
    // With an error_code the check answers false on a file system error instead of throwing, so
    // that case too gets the message below.
    std::error_code error;
    if (!std::filesystem::is_regular_file(font, error))
        throw std::runtime_error(file.string() + ": /DefaultFont: no font file at " + font.string());
    return font;
}

} // namespace Tarnvale::App
