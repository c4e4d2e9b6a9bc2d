/*
 * Binds NavigationService in the container to a factory that builds it over the surfaces authored
 * in the reflected "_surfaces" field.
 */
#include "game/combat/creatures/NavigationInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/FieldList.h"
#include "game/combat/creatures/NavigationService.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<NavigationInstaller>& NavigationInstaller::Fields() {
    static const Engine::FieldList<NavigationInstaller> fields =
        Engine::FieldList<NavigationInstaller>("NavigationInstaller").Field("_surfaces", &NavigationInstaller::_surfaces);
    return fields;
}

void NavigationInstaller::InstallBindings(Engine::DiContainer& container) {
    // The lambda captures its own copy of the list, so later changes to the installer's list do
    // not reach it; the surfaces themselves are shared.
    container.Bind<NavigationService>().FromMethod(
        [surfaces = _surfaces](Engine::DiContainer&) { return std::make_shared<NavigationService>(surfaces); });
}

} // namespace Tarnvale::Gameplay::Combat
