/*
 * Binds the equipment service for injection. The wider includes supply full definitions of
 * dependencies that EquipmentsService.h only forward-declares for its constructor and Inject list.
 */
#include "game/combat/equipment/EquipmentsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/combat/equipment/EquipmentsService.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void EquipmentsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<EquipmentsService>();
}

} // namespace Tarnvale::Gameplay::Combat
