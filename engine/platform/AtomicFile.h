#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Whole-file reads and crash-safe writes.
class AtomicFile {
public:
    /// Replaces the file with `content` so that a reader (or the next run after a crash or power
    /// loss) sees either the old file or the new one, never a mix: writes a temp file beside it,
    /// syncs it, renames it over the target and syncs the folder. Creates missing folders.
    /// Throws IOException naming the path on failure; the old file is then untouched.
    static void Write(const std::filesystem::path& path, std::string_view content);

    /// The whole file, or nothing when it does not exist. Throws IOException when it exists
    /// but cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path);

    /// The temp file name Write uses for `path` (left behind only by a crash mid-write).
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
};

} // namespace Engine
