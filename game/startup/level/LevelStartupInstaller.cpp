/*
 * Fills the level scope's container from one authored LevelData. It first publishes the catalogues
 * as ready instances, each checked by Require, then binds the services and the small adapters
 * through which other modules read the level, and last LevelStartup, which is built on them. A
 * missing LevelData or catalogue throws at install time with the object's path, before a service
 * can be built on a null catalogue.
 */
#include "game/startup/level/LevelStartupInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/ExtraAutoSaveService.h"
#include "game/startup/level/AnalyticsLevel.h"
#include "game/startup/level/AnalyticsLiveops.h"
#include "game/startup/level/CheatsLiveops.h"
#include "game/startup/level/LiveopsLevels.h"
#include "game/startup/level/BuildingExits.h"
#include "game/startup/level/CheatCutscenes.h"
#include "game/startup/level/ExpeditionLevels.h"
#include "game/startup/level/LevelSpeedUpConfigId.h"
#include "game/startup/level/LevelStartup.h"
#include "game/startup/level/TutorialAnalyticsFlows.h"

namespace Tarnvale::Startup {

namespace {
// Passes the catalogue through unchanged, so the check can sit inside the FromInstance call: a
// null one throws before that binding gets its instance. The name is used only in the message.
template <typename T>
std::shared_ptr<T> Require(std::shared_ptr<T> catalogue, const char* name, const Engine::Component& owner,
                           const Levels::LevelData& data) {
    if (!catalogue)
        throw Engine::InvalidOperationException("LevelStartupInstaller on '" + owner.GetGameObject()->Path() +
                                                "': level '" + data.Name() + "' has no " + name + ".");
    return catalogue;
}
} // namespace

const Engine::FieldList<LevelStartupInstaller>& LevelStartupInstaller::Fields() {
    // A function-local static is built once, at the first call, so the returned reference stays
    // valid. The string "_data" is separate from the member's name: renaming the member does not
    // change it.
    static const Engine::FieldList<LevelStartupInstaller> fields =
        Engine::FieldList<LevelStartupInstaller>("LevelStartupInstaller").Field("_data", &LevelStartupInstaller::_data);
    return fields;
}

void LevelStartupInstaller::InstallBindings(Engine::DiContainer& container) {
    if (!_data)
        throw Engine::InvalidOperationException("LevelStartupInstaller on '" + GetGameObject()->Path() +
                                                "' has no LevelData.");
    // The reference stays good for the whole method because the member _data keeps its share of
    // the LevelData.
    const auto& data = *_data;
    container.Bind<Consumables::ConsumablesData>().FromInstance(Require(data.ConsumablesData(), "ConsumablesData", *this, data));
    container.Bind<World::WorldObjectsData>().FromInstance(
        Require(data.WorldObjectsData(), "WorldObjectsData", *this, data));
    container.Bind<Gameplay::Combat::EquipmentsData>().FromInstance(Require(data.EquipmentsData(), "EquipmentsData", *this, data));
    container.Bind<Gameplay::Combat::WeaponsData>().FromInstance(Require(data.WeaponsData(), "WeaponsData", *this, data));
    container.Bind<Gameplay::Audio::SoundsData>().FromInstance(Require(data.SoundsData(), "SoundsData", *this, data));
    container.Bind<Shop::ShopData>().FromInstance(Require(data.ShopData(), "ShopData", *this, data));
    // Binds the shared pointer itself, so the container becomes a co-owner. BindAdOffer later
    // reads the ad offer's data through this binding.
    container.Bind<Levels::LevelData>().FromInstance(_data);
    // Bound to IDisposable too, so the level scope's end ends its save subscriptions.
    container.Bind<Persistence::IExtraAutoSaveService, Persistence::ExtraAutoSaveService, Engine::IDisposable>()
        .To<Persistence::ExtraAutoSaveService>();
    // Bound under both the class and its interface, so either type can be asked for; the adapters
    // further down are reachable by interface only.
    container.Bind<LevelSpeedUpConfigId, Gameplay::Buildings::ILevelSpeedUpConfigId>().To<LevelSpeedUpConfigId>();
    container.Bind<ExpeditionLevels, Gameplay::Expeditions::IExpeditionLevels>().To<ExpeditionLevels>();
    container.Bind<BuildingLevels, Gameplay::Buildings::IBuildingLevels>().To<BuildingLevels>();
    container.Bind<BuildingExpeditions, Gameplay::Buildings::IBuildingExpeditions>().To<BuildingExpeditions>();
    // What the level's analytics trackers (game/services) read of the modules above them.
    container.Bind<Services::Analytics::ITutorialAnalyticsFlows>().To<TutorialAnalyticsFlows>();
    container.Bind<Services::Analytics::IAnalyticsLevel>().To<AnalyticsLevel>();
    container.Bind<Services::Analytics::IAnalyticsLiveops>().To<AnalyticsLiveops>();
    container.Bind<Project::Cheats::ILiveopsPacks>().To<CheatsLiveops>();
    container.Bind<Shop::Liveops::ILiveopsLevels>().To<LiveopsLevels>();
    container.Bind<Project::Cheats::ICheatCutscenes>().To<CheatCutscenes>();
    // Takes the interface from LevelStartup's Interfaces alias, so it resolves as ILevelStartup
    // and as LevelStartup.
    container.BindInterfacesAndSelfTo<LevelStartup>();
}

} // namespace Tarnvale::Startup
