#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Engine {

/// The device's key-value store for settings and counters: int, float and string values under
/// string keys, one type per key (setting a key replaces its value and its type).
/// Changes stay in memory until Save, which writes one JSON file atomically: after a crash the
/// file holds the last saved content or the one before, never a broken mix. A file that cannot
/// be read at load is kept aside as "<file>.broken-N", logged, and the store starts empty.
/// Main thread only.
class PlayerPrefs {
public:
    /// Loads the store from `filePath` (missing file: empty store). Does not write.
    explicit PlayerPrefs(std::filesystem::path filePath);

    /// The store of `<persistent data folder>/prefs.json`.
    static constexpr const char* FileName = "prefs.json";

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// The int under `key`; `defaultValue` when absent or of another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    /// Writes the whole store to disk (atomically). Throws IOException on failure; the
    /// store in memory is kept, so a later Save can succeed.
    void Save();

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void KeepBrokenFileAside(const std::string& reason);

    std::filesystem::path _filePath;
    std::map<std::string, Value> _values;
};

} // namespace Engine
