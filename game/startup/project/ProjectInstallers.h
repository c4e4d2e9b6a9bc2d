#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Startup {

// The run-wide installers that hold no authored data; registered by name (StartupRegistration)
// and named by the run-wide template.

/// Engine prefs as IPrefsService.
class PrefsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// RemoteConfigsService ("Configs.json") to IConfigsService and itself.
class ConfigsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The application's pause, focus, quit and per-frame streams (AppStateProvider).
class AppStateProviderInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// TimeService.
class TimeInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The stub interstitial (disabled) and rewarded-video (always succeeds) services: the services'
/// AdsStubsInstaller under the name the run-wide template has always used.
class ProjectAdsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

/// The app-global counters with their keys and their start-up (the analytics chain itself is the
/// services' AnalyticsInstaller, which reads these counters).
class ProjectAnalyticsInstaller : public Engine::IInstaller {
public:
    static constexpr const char* SecondsPassedGlobalKey = "SecondsPassedGlobal";
    static constexpr const char* AppInstallTimestampKey = "AppInstallTimestamp";
    static constexpr const char* SessionCountKey = "SessionCount";
    static constexpr double SessionBumpAppPauseMinutes = 5.0;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Startup
