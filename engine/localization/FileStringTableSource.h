#pragma once

#include <filesystem>
#include <vector>

#include "engine/localization/IStringTableSource.h"

namespace Engine {

/// String tables from a folder of locale files, one "<code>.json" per locale
/// (`content/localization/`). Reads finish at once: the files are small and read at start-up
/// and on a language change, never per frame.
class FileStringTableSource final : public IStringTableSource {
public:
    explicit FileStringTableSource(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// The locales of the folder's files, in file-name order. Throws FormatException for a bad
    /// file or a file whose "code" differs from its name, InvalidOperationException for a
    /// folder without locale files.
    static std::vector<Locale> ReadLocales(const std::filesystem::path& folder);

    Task<std::shared_ptr<const StringTable>> LoadAsync(const Locale& locale) override;

    /// Reads and checks one locale file.
    static StringTable ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path _folder;
};

} // namespace Engine
