/*
 * Offers a pools service that already exists in the scene to the container, instead of building
 * one.
 */
#include "game/world/pools/GameplayPoolsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::World {

const Engine::FieldList<GameplayPoolsInstaller>& GameplayPoolsInstaller::Fields() {
    static const Engine::FieldList<GameplayPoolsInstaller> fields =
        Engine::FieldList<GameplayPoolsInstaller>("GameplayPoolsInstaller")
            .Field("_poolsService", &GameplayPoolsInstaller::_poolsService);
    return fields;
}

void GameplayPoolsInstaller::OnCopied(const Engine::CopyMap& map) {
    // The defaulted copy constructor takes the pointer unchanged, so it is passed through the copy
    // map here.
    _poolsService = map.MapAs(_poolsService);
}

void GameplayPoolsInstaller::InstallBindings(Engine::DiContainer& container) {
    // The pointer is read now, so SetPoolsService has to come before this call.
    container.Bind<GameplayPoolsService>().FromComponent(_poolsService);
}

} // namespace Tarnvale::World
