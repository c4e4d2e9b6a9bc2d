#include "game/startup/standins/LevelStandinsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/startup/level/SurvivorExpeditions.h"
#include "game/startup/level/ExtraAutoSaveSources.h"
#include "game/startup/standins/ITurretsSerivce.h"
#include "game/startup/standins/IWeaponOneTimeService.h"
#include "game/interaction/cameras/ICameraTargetingService.h"

namespace Tarnvale::Standins {

const Engine::FieldList<LevelStandinsInstaller>& LevelStandinsInstaller::Fields() {
    // A function-local static is built on the first call and then shared, so the returned
    // reference stays valid for later callers.
    static const Engine::FieldList<LevelStandinsInstaller> fields =
        Engine::FieldList<LevelStandinsInstaller>("LevelStandinsInstaller");
    return fields;
}

void LevelStandinsInstaller::InstallBindings(Engine::DiContainer& container) {
    // The concrete type and its interface are named in one binding, so both requests lead to
    // SurvivorExpeditions.
    container.Bind<Startup::SurvivorExpeditions, Gameplay::Combat::ISurvivorExpeditions>().To<Startup::SurvivorExpeditions>();
    container.BindInterfacesAndSelfTo<WeaponOneTimeService>();
    container.BindInterfacesAndSelfTo<TurretsService>();
    container.BindInterfacesTo<Startup::ExtraAutoSaveSources>();
}

} // namespace Tarnvale::Standins
