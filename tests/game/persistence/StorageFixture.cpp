/*
 * Reads and writes whole files in binary mode, so line ends stay byte for byte; a file that cannot
 * be opened reads as "<missing>", unlike an empty one.
 */
#include "tests/game/persistence/StorageFixture.h"

#include <fstream>
#include <sstream>

namespace Tarnvale::Persistence::Testing {

std::string StorageFixture::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void StorageFixture::WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace Tarnvale::Persistence::Testing
