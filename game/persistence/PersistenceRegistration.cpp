/*
 * Fills the two start-up tables this folder needs: the asset types that content can be read into,
 * and the component classes that saved files can hold.
 */
#include "game/persistence/PersistenceRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/persistence/ObservableValuePersistentComponent.h"
#include "game/persistence/PersistenceData.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistentComponentRegistry.inl"
#include "game/persistence/catalogue/CatalogueRegistration.h"

namespace Tarnvale::Persistence {

void RegisterPersistenceAssets(Engine::AssetTypeRegistry& assets) {
    assets.Register<PersistenceData>(PersistenceData::kAssetTypeName);
    assets.Register<PersistenceIdAsset>(PersistenceIdAsset::kAssetTypeName);
}

void RegisterPersistentComponents(PersistentComponentRegistry& registry) {
    // The text goes into the class name that save records are matched against, so renaming it
    // would leave records already written without a class.
    registry.Register<ObservableValuePersistentComponent>("ObservableValuePersistentComponent");
    RegisterCatalogueComponents(registry);
}

} // namespace Tarnvale::Persistence
