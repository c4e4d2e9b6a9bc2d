#include "game/startup/StartupRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/GameObjectContext.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/di/SceneContext.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"
#include "game/startup/level/GameplayStartupInstaller.h"
#include "game/startup/level/HudInstaller.h"
#include "game/startup/level/LevelStartupInstaller.h"
#include "game/startup/level/VibrationInstaller.h"
#include "game/startup/levels/LevelData.h"
#include "game/startup/levels/LevelIndexPersistentComponent.h"
#include "game/startup/levels/LevelNamePersistentComponent.h"
#include "game/startup/levels/LevelsData.h"
#include "game/startup/levels/LevelsLoadInstaller.h"
#include "game/startup/project/LoadingScreen.h"
#include "game/startup/project/PersistenceInstaller.h"
#include "game/startup/project/ProjectConfigInstaller.h"
#include "game/startup/project/ProjectInstallers.h"
#include "game/startup/project/ProjectStartupInstaller.h"
#include "game/startup/project/TarnProjectContext.h"
#include "game/startup/project/TarnSceneObjectContext.h"
#include "game/startup/standins/LevelCatalogues.h"
#include "game/startup/standins/LevelStandinsInstaller.h"
#include "game/startup/standins/ProjectStandinsInstaller.h"
#include "game/world/WorldObjectIdAsset.h"

namespace Tarnvale::Startup {

namespace {
template <typename T>
void Component(Engine::ComponentTypeRegistry& components, const char* name) {
    if (!components.Find(name))
        components.Register<T>(name);
}
template <typename A>
void Asset(Engine::AssetTypeRegistry& assets, const char* name) {
    if (!assets.Find(name))
        assets.Register<A>(name);
}
} // namespace

void RegisterStartupContent(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    Component<Engine::SceneContext>(components, "SceneContext");
    Component<Engine::GameObjectContext>(components, "GameObjectContext");
    Component<TarnProjectContext>(components, "TarnProjectContext");
    Component<TarnSceneObjectContext>(components, "TarnSceneObjectContext");
    Component<LoadingScreen>(components, "LoadingScreen");
    Component<ProjectStartupInstaller>(components, "ProjectStartupInstaller");
    Component<ProjectConfigInstaller>(components, "ProjectConfigInstaller");
    Component<PersistenceInstaller>(components, "PersistenceInstaller");
    Component<LevelsLoadInstaller>(components, "LevelsLoadInstaller");
    Component<GameplayStartupInstaller>(components, "GameplayStartupInstaller");
    Component<LevelStartupInstaller>(components, "LevelStartupInstaller");
    Component<VibrationInstaller>(components, "VibrationInstaller");
    Component<HudInstaller>(components, "HudInstaller");
    Component<Standins::LevelStandinsInstaller>(components, "LevelStandinsInstaller");

    Asset<Core::ScriptableIdAsset>(assets, "ScriptableId");
    Asset<World::WorldObjectIdAsset>(assets, "WorldObjectId");
    Asset<Levels::LevelData>(assets, Levels::LevelData::kAssetTypeName);
    Asset<Levels::LevelDataAdditional>(assets, Levels::LevelDataAdditional::kAssetTypeName);
    Asset<Levels::LevelsData>(assets, Levels::LevelsData::kAssetTypeName);
    Asset<Standins::WeaponsData>(assets, "WeaponsData");
    Asset<Standins::SoundsData>(assets, "SoundsData");
    Asset<Standins::ShopData>(assets, "ShopData");
    Asset<Standins::AdOfferData>(assets, "AdOfferData");
}

void RegisterStartupInstallers() {
    Engine::InstallerRegistry::Register<PrefsInstaller>("PrefsInstaller");
    Engine::InstallerRegistry::Register<ConfigsInstaller>("ConfigsInstaller");
    Engine::InstallerRegistry::Register<AppStateProviderInstaller>("AppStateProviderInstaller");
    Engine::InstallerRegistry::Register<TimeInstaller>("TimeInstaller");
    Engine::InstallerRegistry::Register<ProjectAdsInstaller>("ProjectAdsInstaller");
    Engine::InstallerRegistry::Register<ProjectAnalyticsInstaller>("ProjectAnalyticsInstaller");
    Engine::InstallerRegistry::Register<Standins::ProjectStandinsInstaller>("ProjectStandinsInstaller");
}

void RegisterStartupPersistentComponents(Persistence::PersistentComponentRegistry& registry) {
    registry.Register<Persistence::LevelIndexPersistentComponent>("LevelIndexPersistentComponent");
    registry.Register<Persistence::LevelNamePersistentComponent>("LevelNamePersistentComponent");
}

} // namespace Tarnvale::Startup
