/*
 * Binds WeaponsFactory to itself, so the container can build it from the services in its Inject
 * list.
 */
#include "game/combat/weapons/WeaponsInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

void WeaponsInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<WeaponsFactory>().To<WeaponsFactory>();
}

} // namespace Tarnvale::Gameplay::Combat
