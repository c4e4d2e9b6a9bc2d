/*
 * Ties names to C++ types, data assets in one function and scene components in the other, so that
 * loaded content can be matched to a class by name.
 */
#include "game/consumables/ConsumablesRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/consumables/ConsumablePersistenceIdCodec.h"
#include "game/consumables/ConsumableRewardPool.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesInstaller.h"
#include "game/consumables/ConsumablesPool.h"
#include "game/core/pools/KeyedTemplatePoolsFields.h"
#include "game/consumables/providers/ConsumableIdListProvider.h"
#include "game/consumables/providers/ConsumableIdProvider.h"
#include "game/consumables/providers/ConsumablePersistenceIdProvider.h"

namespace Tarnvale::Consumables {

void RegisterConsumablesTypes(Engine::AssetTypeRegistry& assets) {
    // Both names come from constants on the asset classes, so the registered name has one
    // definition.
    assets.Register<ConsumablePersistenceIdAsset>(ConsumablePersistenceIdAsset::kAssetTypeName);
    assets.Register<ConsumablesData>(ConsumablesData::kAssetTypeName);
}

void RegisterConsumablesComponents(Engine::ComponentTypeRegistry& components) {
    // Component names are literals here. Those of the three id providers are also the names their
    // Fields() lists are built with, so a rename has to change both places.
    components.Register<ConsumablesInstaller>("ConsumablesInstaller");
    components.Register<ConsumablesPool>("ConsumablesPool");
    components.Register<ConsumableRewardPool>("ConsumableRewardPool");
    components.Register<ConsumablePersistenceIdProvider>("ConsumablePersistenceIdProvider");
    components.Register<ConsumableIdProvider>("ConsumableIdProvider");
    components.Register<ConsumableIdListProvider>("ConsumableIdListProvider");
}

} // namespace Tarnvale::Consumables
