#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/core/services/prefs/IPrefsService.h"

namespace Engine {
class PlayerPrefs;
}

namespace Tarnvale::Core {

/// IPrefsService over the engine's player preferences. Each write and delete saves the whole
/// store at once, so nothing is left buffered when the app is killed. A failed save is logged
/// and the value stays in memory (the next write saves it again).
class EnginePrefsService final : public IPrefsService {
public:
    using Inject = Engine::Inject<Engine::PlayerPrefs>;
    using Interfaces = Engine::Interfaces<IPrefsService>;

    explicit EnginePrefsService(std::shared_ptr<Engine::PlayerPrefs> prefs);

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int newValue) override;
    std::string GetString(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetString(const std::string& key, const std::string& newValue) override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    void SetBool(const std::string& key, bool newValue) override;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const override;
    void SetLong(const std::string& key, std::int64_t newValue) override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    void SetFloat(const std::string& key, float newValue) override;

private:
    void Save();

    std::shared_ptr<Engine::PlayerPrefs> _prefs;
};

} // namespace Tarnvale::Core
