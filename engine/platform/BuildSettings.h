#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Engine {

/// Ids, keys and addresses that a build sets, read from a JSON object of texts
/// ("content/settings/BuildSettings.json"). The environment variable "TARN_" + the name in
/// upper snake case (CipherKey: TARN_CIPHER_KEY) overrides a value. Values are secrets as far
/// as this class knows: nothing here logs them, and errors name only the setting.
class BuildSettings {
public:
    /// The settings file under a content root.
    static std::filesystem::path DefaultPath(const std::filesystem::path& contentRoot);

    /// Reads the file. Throws IOException when it is missing or unreadable, and FormatException
    /// naming the file and member when it is not one JSON object of texts.
    static BuildSettings Load(const std::filesystem::path& file);

    /// Settings from the given values (tests); environment overrides still apply.
    explicit BuildSettings(std::map<std::string, std::string> values = {}, std::string source = "<memory>");

    /// The value of `name`, from the environment first; nothing when neither has it.
    std::optional<std::string> TryGet(const std::string& name) const;
    /// Like TryGet, but throws KeyNotFoundException naming the setting, the file and the variable.
    std::string Get(const std::string& name) const;

    /// "CipherKey" -> "TARN_CIPHER_KEY".
    static std::string EnvironmentName(const std::string& name);

private:
    std::map<std::string, std::string> _values;
    std::string _source;
};

} // namespace Engine
