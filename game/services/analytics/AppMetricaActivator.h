#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/IMobileAnalyticsSdk.h"

namespace Tarnvale::Services::Analytics {

/// Activates the mobile-analytics SDK once per run, after the consent flow, with the user id as
/// profile id. The first activation of an installation is not counted as an update; it then sets
/// "App_Metrica_FirstStart" in the engine's preferences, so every later one is.
class AppMetricaActivator {
public:
    using Inject = Engine::Inject<Engine::IMobileAnalyticsSdk, Engine::PlayerPrefs>;

    static constexpr const char* APP_METRICA_FIRST_START_KEY = "App_Metrica_FirstStart";
    static constexpr bool ENABLE_LOGS = true;
    static constexpr int SessionTimeoutSeconds = 300;
    /// The build setting of the API key (a 36-character UUID text).
    static constexpr const char* ApiKeySetting = "MobileAnalyticsApiKey";

    /// `apiKey`: the value of the "MobileAnalyticsApiKey" setting.
    AppMetricaActivator(std::shared_ptr<Engine::IMobileAnalyticsSdk> sdk, std::shared_ptr<Engine::PlayerPrefs> prefs,
                        std::string apiKey);

    void Activate(const std::string& userId);

private:
    std::shared_ptr<Engine::IMobileAnalyticsSdk> _sdk;
    std::shared_ptr<Engine::PlayerPrefs> _prefs;
    std::string _apiKey;
};

} // namespace Tarnvale::Services::Analytics
