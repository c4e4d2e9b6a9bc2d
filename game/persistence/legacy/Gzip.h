#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tarnvale::Persistence {

/// The gzip container of the old single-file saves (zlib, gzip header and trailer).
class Gzip {
public:
    /// The largest text GzipDecompress hands back: an old save is far smaller, so anything
    /// beyond is a broken or hostile file, not a save.
    static constexpr std::size_t kMaxTextBytes = 64u * 1024u * 1024u;

    /// Writes the bytes of `text`, gzip-compressed, into a new file at `path` (replacing one
    /// there). Throws IOException naming the path when it cannot be written.
    static void Compress(std::string_view text, const std::filesystem::path& path);
    /// The whole decompressed content of the gzip file at `path`. Throws FormatException naming
    /// the path for a file that is no complete gzip stream or whose content exceeds `maxBytes`,
    /// and IOException when it cannot be read.
    static std::string Decompress(const std::filesystem::path& path, std::size_t maxBytes = kMaxTextBytes);
};

} // namespace Tarnvale::Persistence
