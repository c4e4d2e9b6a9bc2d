/*
 * Builds the SDK configuration from constants, the API key and the user id, activates the SDK, and
 * records the first activation in the preferences. The stored flag is read before activation and
 * written after it, so an activation that throws leaves the flag unset.
 */
#include "game/services/analytics/AppMetricaActivator.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace Tarnvale::Services::Analytics {

AppMetricaActivator::AppMetricaActivator(std::shared_ptr<Engine::IMobileAnalyticsSdk> sdk,
                                         std::shared_ptr<Engine::PlayerPrefs> prefs, std::string apiKey)
    : _sdk(std::move(sdk)), _prefs(std::move(prefs)), _apiKey(std::move(apiKey)) {
    if (!_sdk || !_prefs)
        throw Engine::ArgumentNullException("AppMetricaActivator needs the SDK and the preferences");
}

void AppMetricaActivator::Activate(const std::string& userId) {
    const int flag = _prefs->GetInt(APP_METRICA_FIRST_START_KEY, 0);
    Engine::MobileAnalyticsConfig config;
    config.ApiKey = _apiKey;
    // With no stored flag the default 0 gives false; after the first activation the stored 1 gives
    // true.
    config.FirstActivationAsUpdate = flag != 0;
    config.SessionTimeoutSeconds = SessionTimeoutSeconds;
    config.UserProfileId = userId;
    config.LogsEnabled = ENABLE_LOGS;
    _sdk->Activate(config);
    if (flag != 0)
        return;
    _prefs->SetInt(APP_METRICA_FIRST_START_KEY, 1);
    try {
        _prefs->Save();
    } catch (const std::exception& e) {
        // Kept in memory; the next save of the preferences writes it.
        Engine::Log::Error("[Analytics] Can not save the preferences: {}", e.what());
    }
}

} // namespace Tarnvale::Services::Analytics
