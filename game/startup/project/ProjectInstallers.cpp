/*
 * Binds the run-wide services for prefs, configs, app state, time, ads and the app-global
 * counters. The installers hold no state and do not call each other; each writes only to the
 * container it is given. Most bind a class under its interfaces and under itself, because some
 * users, such as ProjectStartup, ask for the concrete class.
 */
#include "game/startup/project/ProjectInstallers.h"

#include <string>

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/async/PlayerLoop.h"
#include "engine/platform/IUtcClock.h"
#include "game/core/services/app/AppGlobalServicesStartup.h"
#include "game/core/services/app/AppStateProvider.h"
#include "game/core/services/configs/RemoteConfigsService.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/services/installers/ServicesInstallers.h"

namespace Tarnvale::Startup {

// Bound by interface alone, so this binding does not serve a request for EnginePrefsService
// itself.
void PrefsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesTo<Core::EnginePrefsService>();
}

void ConfigsInstaller::InstallBindings(Engine::DiContainer& container) {
    // ProjectStartup takes RemoteConfigsService by class, so the self binding is required.
    container.BindInterfacesAndSelfTo<Core::RemoteConfigsService>();
}

void AppStateProviderInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<Core::AppStateProvider>();
}

void TimeInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<Core::TimeService>();
}

void ProjectAdsInstaller::InstallBindings(Engine::DiContainer& container) {
    // A temporary installer is enough, since the bindings end up in the container.
    Services::AdsStubsInstaller().InstallBindings(container);
}

void ProjectAnalyticsInstaller::InstallBindings(Engine::DiContainer& container) {
    // The keys are const char* constants; wrapping them makes the constructor argument a
    // std::string.
    container.BindInterfacesAndSelfTo<Core::AppGlobalTimerService>().WithArguments(std::string(SecondsPassedGlobalKey));
    container.BindInterfacesAndSelfTo<Core::AppInstallDateTimeService>().WithArguments(std::string(AppInstallTimestampKey));
    container.BindInterfacesAndSelfTo<Core::AppSessionService>().WithArguments(std::string(SessionCountKey),
                                                                                SessionBumpAppPauseMinutes);
    // ProjectStartup takes this one by class too and runs it first in Initialize.
    container.BindInterfacesAndSelfTo<Core::AppGlobalServicesStartup>();
}

} // namespace Tarnvale::Startup
