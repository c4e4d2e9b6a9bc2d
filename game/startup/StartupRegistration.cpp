/*
 * Ties string names to the C++ types behind them, through three entry points that do not call one
 * another, so the caller has to run each one it needs. One fills the component and asset
 * registries it is handed, one fills the engine's static installer registry, and one fills the
 * persistence registry with the saved level values. The functions hold no state of their own:
 * their effects land in those registries, plus one static setting on the gameplay pools.
 */
#include "game/startup/StartupRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/GameObjectContext.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/di/SceneContext.h"
#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/core/ids/ScriptablePlacement.h"
#include "game/core/instances/SingleInstanceAudioListener.h"
#include "game/core/instances/SingleInstanceLight.h"
#include "game/persistence/PersistenceIdProvider.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/ReactiveValuePersistentComponentFields.h"
#include "game/startup/level/GameplayStartupInstaller.h"
#include "game/startup/level/HudInstaller.h"
#include "game/startup/level/LevelStartupInstaller.h"
#include "game/startup/level/VibrationInstaller.h"
#include "game/startup/levels/ExpeditionLevelData.h"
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
#include "game/startup/standins/DialogFlowView.h"
#include "game/startup/standins/LevelStandinsInstaller.h"
#include "game/startup/standins/ProjectStandinsInstaller.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Startup {

// Goes through RegisterOnce for components and assets alike, so a name that is already taken keeps
// its earlier type and the one given here has no effect. Order against other registrations
// therefore matters: whoever registers a name first decides what it stands for.
void RegisterStartupContent(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    // Consumables sit below the world, so their key type is named to the level's pools from here.
    World::GameplayPoolsService::SetKeyType<Consumables::ConsumablePersistenceId>(World::KeyedPoolSlot::Consumables);
    // The key is a plain string, separate from the C++ name. Renaming a class leaves it as it is,
    // while editing the string cuts off content written with the old one.
    components.RegisterOnce<Engine::SceneContext>("SceneContext");
    components.RegisterOnce<Engine::GameObjectContext>("GameObjectContext");
    components.RegisterOnce<TarnProjectContext>("TarnProjectContext");
    components.RegisterOnce<TarnSceneObjectContext>("TarnSceneObjectContext");
    components.RegisterOnce<LoadingScreen>("LoadingScreen");
    // Installers that are scene components belong in this registry; the plain ones go through
    // RegisterStartupInstallers instead.
    components.RegisterOnce<ProjectStartupInstaller>("ProjectStartupInstaller");
    components.RegisterOnce<ProjectConfigInstaller>("ProjectConfigInstaller");
    components.RegisterOnce<PersistenceInstaller>("PersistenceInstaller");
    components.RegisterOnce<LevelsLoadInstaller>("LevelsLoadInstaller");
    components.RegisterOnce<GameplayStartupInstaller>("GameplayStartupInstaller");
    components.RegisterOnce<LevelStartupInstaller>("LevelStartupInstaller");
    components.RegisterOnce<VibrationInstaller>("VibrationInstaller");
    components.RegisterOnce<HudInstaller>("HudInstaller");
    components.RegisterOnce<Standins::LevelStandinsInstaller>("LevelStandinsInstaller");
    // The hermit's dialog has no lines yet: its least form keeps a name of its own beside the real view.
    components.RegisterOnce<Standins::DialogFlowView>("StandinDialogFlowView");
    components.RegisterOnce<Persistence::PersistenceIdProvider>("PersistenceIdProvider");
    components.RegisterOnce<Utils::SingleInstanceLight>("SingleInstanceLight");
    components.RegisterOnce<Utils::SingleInstanceAudioListener>("SingleInstanceAudioListener");

    // Keys need not match the class name: ScriptableIdAsset is registered as "ScriptableId" and
    // WorldObjectIdAsset as "WorldObjectId", while ScriptablePlacement keeps its full name.
    assets.RegisterOnce<Core::ScriptableIdAsset>("ScriptableId");
    assets.RegisterOnce<Core::ScriptablePlacement>("ScriptablePlacement");
    assets.RegisterOnce<World::WorldObjectIdAsset>("WorldObjectId");
    // The level data types carry their key in their own kAssetTypeName, so a change of key is made
    // at the type and not here.
    assets.RegisterOnce<Levels::LevelData>(Levels::LevelData::kAssetTypeName);
    assets.RegisterOnce<Levels::ExpeditionLevelData>(Levels::ExpeditionLevelData::kAssetTypeName);
    assets.RegisterOnce<Levels::LevelDataAdditional>(Levels::LevelDataAdditional::kAssetTypeName);
    assets.RegisterOnce<Levels::LevelsData>(Levels::LevelsData::kAssetTypeName);
}

// Takes no registry parameter because InstallerRegistry is reached through static calls. Nothing
// here checks for an earlier run, so being able to call this twice rests on Register accepting a
// name it already holds.
void RegisterStartupInstallers() {
    Engine::InstallerRegistry::Register<PrefsInstaller>("PrefsInstaller");
    Engine::InstallerRegistry::Register<ConfigsInstaller>("ConfigsInstaller");
    Engine::InstallerRegistry::Register<AppStateProviderInstaller>("AppStateProviderInstaller");
    Engine::InstallerRegistry::Register<TimeInstaller>("TimeInstaller");
    Engine::InstallerRegistry::Register<ProjectAdsInstaller>("ProjectAdsInstaller");
    Engine::InstallerRegistry::Register<ProjectAnalyticsInstaller>("ProjectAnalyticsInstaller");
    Engine::InstallerRegistry::Register<Standins::ProjectStandinsInstaller>("ProjectStandinsInstaller");
}

// The header only forward-declares the registry. The Register templates are instantiated here, so
// the complete component types have to be included in this file.
void RegisterStartupPersistentComponents(Persistence::PersistentComponentRegistry& registry) {
    registry.Register<Persistence::LevelIndexPersistentComponent>("LevelIndexPersistentComponent");
    registry.Register<Persistence::LevelNamePersistentComponent>("LevelNamePersistentComponent");
}

} // namespace Tarnvale::Startup
