/*
 * Binds the level's object registry through a factory that builds it from the authored args.
 */
#include "game/world/WorldObjectsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectsArgs.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectsInstaller>& WorldObjectsInstaller::Fields() {
    static const Engine::FieldList<WorldObjectsInstaller> fields =
        Engine::FieldList<WorldObjectsInstaller>("WorldObjectsInstaller").Field("_args", &WorldObjectsInstaller::_args);
    return fields;
}

void WorldObjectsInstaller::OnCopied(const Engine::CopyMap& map) {
    _args = map.MapAs(_args);
}

void WorldObjectsInstaller::InstallBindings(Engine::DiContainer& container) {
    // The args pointer is captured by value, so a SetArgs after this call does not reach the
    // factory. A null pointer passes here and makes the registry's Init throw.
    container.Bind<WorldObjectsService, Engine::IDisposable>().FromMethod([args = _args](Engine::DiContainer& scope) {
        return std::make_shared<WorldObjectsService>(args, scope);
    });
}

} // namespace Tarnvale::World
