/*
 * Ties the type names written in asset and scene files, and the name of the one saved component,
 * to the C++ classes of the localization code. Its two entry points serve separate registries: one
 * fills the content loader's component and asset registries, the other the persistence registry.
 * Neither keeps state of its own.
 */
#include "game/localization/LocalizationRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "game/localization/CraftBuildingsLocalizedKeys.h"
#include "game/localization/ExpeditionLocalizedData.h"
#include "game/localization/InAppLocalizationData.h"
#include "game/localization/LocaleFontsData.h"
#include "game/localization/LocalizationInstaller.h"
#include "game/localization/LocalizationPersistentComponent.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/localization/TimeData.h"
#include "game/localization/UiScreensTutorialData.h"
#include "game/localization/WeaponAttackTargetData.h"
#include "game/persistence/PersistentComponentRegistry.inl"

namespace Tarnvale::Localization {

void RegisterLocalizationTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    components.Register<LocalizationInstaller>("LocalizationInstaller");
    // The asset names come from constants in the data classes. TimeData, for one, passes the same
    // constant to its field list, so both places follow a rename.
    assets.Register<LocaleFontsData>(LocaleFontsData::kAssetTypeName);
    assets.Register<UiScreensTutorialData>(UiScreensTutorialData::kAssetTypeName);
    assets.Register<RewardOptionPopupData>(RewardOptionPopupData::kAssetTypeName);
    assets.Register<WeaponAttackTargetData>(WeaponAttackTargetData::kAssetTypeName);
    assets.Register<CraftBuildingsLocalizedKeys>(CraftBuildingsLocalizedKeys::kAssetTypeName);
    assets.Register<ExpeditionLocalizedData>(ExpeditionLocalizedData::kAssetTypeName);
    assets.Register<InAppLocalizationData>(InAppLocalizationData::kAssetTypeName);
    assets.Register<TimeData>(TimeData::kAssetTypeName);
}

void RegisterLocalizationPersistentComponents(Persistence::PersistentComponentRegistry& registry) {
    // This literal equals the one given to the component's field list, so the two have to change
    // together.
    registry.Register<Persistence::LocalizationPersistentComponent>("LocalizationPersistentComponent");
}

} // namespace Tarnvale::Localization
