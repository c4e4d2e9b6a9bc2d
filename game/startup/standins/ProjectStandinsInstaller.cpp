#include "game/startup/standins/ProjectStandinsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/startup/standins/AppMetricaActivator.h"
#include "game/startup/standins/DebugConsole.h"
#include "game/startup/standins/IApplovinStartup.h"
#include "game/startup/standins/IAppsflyerService.h"
#include "game/startup/standins/ILocalizationService.h"
#include "game/startup/standins/IOskeleService.h"
#include "game/startup/standins/IPushNotificationService.h"

namespace Tarnvale::Standins {

void ProjectStandinsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<StandinCallLog>();
    container.BindInterfacesAndSelfTo<OskeleService>();
    container.BindInterfacesAndSelfTo<AppsflyerService>();
    container.BindInterfacesAndSelfTo<ApplovinStartup>();
    container.BindInterfacesAndSelfTo<PushNotificationService>();
    container.BindInterfacesAndSelfTo<LocalizationService>();
    container.Bind<AppMetricaActivator>();
    container.Bind<DebugConsole>();
}

} // namespace Tarnvale::Standins
