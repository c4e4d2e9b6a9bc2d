/*
 * Ties type names used in content to the C++ classes of the cheats, so these strings must match
 * the authored ones.
 */
#include "game/cheats/CheatsRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/cheats/LevelCheatsInstaller.h"
#include "game/cheats/CheatWorldObjectId.h"
#include "game/cheats/ProjectCheatsInstaller.h"
#include "game/cheats/TargetCheatFlow.h"

namespace Tarnvale::Project::Cheats {

void RegisterCheatsContent(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.RegisterOnce<TargetCheatFlow>("TargetCheatFlow");
    // The name comes from the asset class, which keeps its spelling in one place.
    assets.RegisterOnce<CheatWorldObjectIdAsset>(CheatWorldObjectIdAsset::kAssetTypeName);
    components.RegisterOnce<LevelCheatsInstaller>("LevelCheatsInstaller");
    // Goes to the static installer registry, not to either registry passed in.
    Engine::InstallerRegistry::Register<ProjectCheatsInstaller>("ProjectCheatsInstaller");
}

} // namespace Tarnvale::Project::Cheats
