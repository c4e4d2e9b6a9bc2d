/*
 * Typed preferences on top of the engine's store, which holds all the values. Ints, floats and
 * texts pass straight through, while a bool is kept as an int and a long as decimal text, and both
 * are decoded on reading. The setters and DeleteKey change the store first and then save it whole;
 * SetBool and SetLong do so through SetInt and SetString.
 */
#include "game/core/services/prefs/EnginePrefsService.h"

#include <charconv>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace Tarnvale::Core {

EnginePrefsService::EnginePrefsService(std::shared_ptr<Engine::PlayerPrefs> prefs) : _prefs(std::move(prefs)) {}

void EnginePrefsService::Save() {
    // Only an IOException is absorbed, so a setter returns normally after a failed write; other
    // exceptions reach its caller.
    try {
        _prefs->Save();
    } catch (const Engine::IOException& e) {
        Engine::Log::Error("Player preferences were not saved: {}", e.what());
    }
}

bool EnginePrefsService::HasKey(const std::string& key) const { return _prefs->HasKey(key); }

void EnginePrefsService::DeleteKey(const std::string& key) {
    _prefs->DeleteKey(key);
    Save();
}

int EnginePrefsService::GetInt(const std::string& key, int defaultValue) const {
    return _prefs->GetInt(key, defaultValue);
}

void EnginePrefsService::SetInt(const std::string& key, int newValue) {
    _prefs->SetInt(key, newValue);
    Save();
}

std::string EnginePrefsService::GetString(const std::string& key) const { return _prefs->GetString(key, ""); }

std::string EnginePrefsService::GetString(const std::string& key, const std::string& defaultValue) const {
    return _prefs->GetString(key, defaultValue);
}

void EnginePrefsService::SetString(const std::string& key, const std::string& newValue) {
    _prefs->SetString(key, newValue);
    Save();
}

bool EnginePrefsService::GetBool(const std::string& key, bool defaultValue) const {
    if (!_prefs->HasKey(key))
        return defaultValue;
    // A stored 1 or 2 reads as true, 0 or -1 as false.
    return _prefs->GetInt(key, 0) > 0;
}

void EnginePrefsService::SetBool(const std::string& key, bool newValue) { SetInt(key, newValue ? 1 : 0); }

std::int64_t EnginePrefsService::GetLong(const std::string& key, std::int64_t defaultValue) const {
    if (!_prefs->HasKey(key))
        return defaultValue;
    std::string text = _prefs->GetString(key, "");
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The whole text must be one number in range. "-5" is read, but "12x" stops before the end,
    // "+5" and " 5" do not start a number, and "9223372036854775808" is one too large, so these
    // give the default.
    auto [ptr, error] = std::from_chars(begin, end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return defaultValue;
    return value;
}

void EnginePrefsService::SetLong(const std::string& key, std::int64_t newValue) {
    SetString(key, std::to_string(newValue));
}

float EnginePrefsService::GetFloat(const std::string& key, float defaultValue) const {
    return _prefs->GetFloat(key, defaultValue);
}

void EnginePrefsService::SetFloat(const std::string& key, float newValue) {
    _prefs->SetFloat(key, newValue);
    Save();
}

} // namespace Tarnvale::Core
