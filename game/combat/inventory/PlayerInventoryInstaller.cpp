/*
 * Binds the level's inventory service in the container under its own type and its interfaces.
 */
#include "game/combat/inventory/PlayerInventoryInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/world/WorldObjectsData.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void PlayerInventoryInstaller::InstallBindings(Engine::DiContainer& container) {
    // Binding collects nothing: the service's item lists stay empty until its Init is called.
    container.BindInterfacesAndSelfTo<PlayerInventoryService>();
}

} // namespace Tarnvale::Gameplay::Combat
