/*
 * Loads named texts from a JSON file and answers lookups, with environment variables taking
 * precedence. Load checks the whole file up front, so a lookup never meets a value of another
 * type. The environment is read at each lookup rather than at load, so an override also works for
 * settings built from memory or absent from the file.
 */
#include "engine/platform/BuildSettings.h"

#include <cctype>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {

std::filesystem::path BuildSettings::DefaultPath(const std::filesystem::path& contentRoot) {
    return contentRoot / "settings" / "BuildSettings.json";
}

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    auto text = AtomicFile::Read(file);
    if (!text)
        throw IOException("Build settings file '" + file.string() + "' does not exist");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw FormatException("Build settings file '" + file.string() + "' is not valid JSON: " + e.what());
    }
    if (!root.is_object())
        throw FormatException("Build settings file '" + file.string() + "': expected one JSON object of texts");
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : root.items()) {
        // One member of another type rejects the whole file; numbers and booleans are not
        // converted.
        if (!value.is_string())
            throw FormatException("Build settings file '" + file.string() + "': member \"" + name +
                                  "\" must be a text");
        values[name] = value.get<std::string>();
    }
    return BuildSettings(std::move(values), file.string());
}

BuildSettings::BuildSettings(std::map<std::string, std::string> values, std::string source)
    : _values(std::move(values)), _source(std::move(source)) {}

std::string BuildSettings::EnvironmentName(const std::string& name) {
    std::string result = "TARN_";
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // A capital starts a new word after a small letter or digit, or when it ends a run of
        // capitals and a small letter follows. So "CipherKey" gives TARN_CIPHER_KEY, "SDKKey"
        // gives TARN_SDK_KEY and "Level2Map" gives TARN_LEVEL2_MAP.
        bool boundary = i > 0 && std::isupper(c) &&
                        (std::islower(static_cast<unsigned char>(name[i - 1])) || std::isdigit(static_cast<unsigned char>(name[i - 1])) ||
                         (i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) &&
                          std::isupper(static_cast<unsigned char>(name[i - 1]))));
        if (boundary)
            result += '_';
        // Other characters become underscores, so "a.b" and "a_b" share the variable TARN_A_B.
        result += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    }
    return result;
}

std::optional<std::string> BuildSettings::TryGet(const std::string& name) const {
    // An empty variable counts as unset and cannot blank out a value from the file.
    if (const char* env = std::getenv(EnvironmentName(name).c_str()); env && *env)
        return std::string(env);
    auto it = _values.find(name);
    if (it == _values.end())
        return std::nullopt;
    return it->second;
}

std::string BuildSettings::Get(const std::string& name) const {
    // An empty text in the file is still a value and is returned; only a missing name throws.
    if (auto value = TryGet(name))
        return *value;
    throw KeyNotFoundException("Build setting \"" + name + "\" is not set in '" + _source +
                               "' nor in the environment variable " + EnvironmentName(name));
}

} // namespace Engine
