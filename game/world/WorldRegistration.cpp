/*
 * Ties the type names used in content files to the C++ classes of the world framework. Components
 * and data assets go to separate registries, and the general pool types are added through the
 * pools module's own function.
 */
#include "game/world/WorldRegistration.h"

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/reflect/FieldList.h"
#include "game/world/ConfigIdProvider.h"
#include "game/core/pools/KeyedTemplatePoolsFields.h"
#include "game/core/pools/PoolsRegistration.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectIdListProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsInstaller.h"
#include "game/world/WorldObjectsPool.h"
#include "game/world/pools/EquipmentsPool.h"
#include "game/world/pools/ExpeditionWeaponTargetsPool.h"
#include "game/world/pools/GameplayPoolsInstaller.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PickupablesPool.h"
#include "game/world/pools/PlayersPool.h"

namespace Tarnvale::World {

void RegisterWorldTypes(Engine::ComponentTypeRegistry& components, Engine::AssetTypeRegistry& assets) {
    // The string, not the class name, is what content files refer to: the class can be renamed
    // freely, but changing the string breaks the files that use it.
    components.Register<WorldObjectFlow>("WorldObjectFlow");
    components.Register<WorldObjectIdProvider>("WorldObjectIdProvider");
    components.Register<WorldObjectIdListProvider>("WorldObjectIdListProvider");
    components.Register<WorldObjectsArgs>("WorldObjectsArgs");
    components.Register<ConfigIdProvider>("ConfigIdProvider");
    components.Register<WorldObjectsInstaller>("WorldObjectsInstaller");
    components.Register<GameplayPoolsService>("GameplayPoolsService");
    components.Register<GameplayPoolsInstaller>("GameplayPoolsInstaller");
    components.Register<WorldObjectsPool>("WorldObjectsPool");
    components.Register<PickupablesPool>("PickupablesPool");
    components.Register<PlayersPool>("PlayersPool");
    // EquipmentsPool, ExpeditionWeaponTargetsPool and WorldObjectsPool add nothing to their common
    // base, so only their distinct types and names tell them apart.
    components.Register<EquipmentsPool>("EquipmentsPool");
    components.Register<ExpeditionWeaponTargetsPool>("ExpeditionWeaponTargetsPool");
    // The level pools the world's levels author beside these.
    Pools::RegisterPoolTypes(components);

    // Files write the id's name, while the class behind it is WorldObjectIdAsset, which makes the
    // id from its own GUID.
    assets.Register<WorldObjectIdAsset>("WorldObjectId");
    assets.Register<WorldObjectsData>("WorldObjectsData");
}

} // namespace Tarnvale::World
