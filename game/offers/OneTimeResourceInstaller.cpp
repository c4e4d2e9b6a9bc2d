/*
 * Hands both one-time resource services to the container with the installer's _args, and lists
 * _args as its one reflected field under the name "_args". The services do all later work; this
 * code only wires them up.
 */
#include "game/offers/OneTimeResourceInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/OneTimeResourceService.h"
#include "game/offers/OneTimeResourceWorldObjectService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

// The list is a function-local static: the first call builds it, and later calls return the same
// object.
const Engine::FieldList<OneTimeResourceInstaller>& OneTimeResourceInstaller::Fields() {
    static const Engine::FieldList<OneTimeResourceInstaller> fields =
        Engine::FieldList<OneTimeResourceInstaller>("OneTimeResourceInstaller").Field("_args", &OneTimeResourceInstaller::_args);
    return fields;
}

void OneTimeResourceInstaller::InstallBindings(Engine::DiContainer& container) {
    // _args is read here, so Set has to come before InstallBindings. The service's other
    // constructor parameters are the types in its Inject list.
    container.Bind<OneTimeResourceService, IOneTimeResourceService, Engine::IDisposable>().To<OneTimeResourceService>().WithArguments(_args);
    container.Bind<WorldObject::OneTimeResourceWorldObjectService, WorldObject::IOneTimeResourceWorldObjectService, Engine::IDisposable>()
        .To<WorldObject::OneTimeResourceWorldObjectService>()
        .WithArguments(_args);
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
