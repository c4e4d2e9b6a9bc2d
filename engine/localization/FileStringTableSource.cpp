/*
 * Reads locale files from a folder and turns each into a string table. ReadLocales and LoadAsync
 * both go through ReadFile, so listing the locales parses every file in full and applies the same
 * checks as a later load. Tables are not kept here: each load reads the disk again.
 */
#include "engine/localization/FileStringTableSource.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Exceptions.h"

namespace Engine {

StringTable FileStringTableSource::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FormatException(file.string() + ": $: the string table file cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    StringTable table = StringTable::Parse(text.str(), file.string());
    // The stem must equal the code exactly, since LoadAsync builds the path from the code: "ru" is
    // looked up as "ru.json".
    if (table.Locale().Code() != file.stem().string())
        throw FormatException(file.string() + ": code: expected \"" + file.stem().string() +
                              "\", the code of the file name");
    return table;
}

std::vector<Locale> FileStringTableSource::ReadLocales(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty range instead of
    // throwing, and ends in the "no locale files" exception below.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file() && item.path().extension() == ".json")
            files.push_back(item.path());
    // Directory order is unspecified; sorting makes the locale order repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty())
        throw InvalidOperationException(folder.string() + ": no locale files (\"<code>.json\")");
    std::vector<Locale> locales;
    for (const auto& file : files)
        locales.push_back(ReadFile(file).Locale());
    return locales;
}

Task<std::shared_ptr<const StringTable>> FileStringTableSource::LoadAsync(const Locale& locale) {
    // Checked here so a code from a save or a setting never walks out of the folder.
    const std::string& code = locale.Code();
    // A code such as "../en" fails on its first dot. The cast matters because isalnum is undefined
    // for negative char values.
    const bool plain = !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (!plain)
        throw ArgumentException("Bad locale code '" + code + "'.");
    co_return std::make_shared<const StringTable>(ReadFile(_folder / (code + ".json")));
}

} // namespace Engine
