#pragma once

#include <vector>

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class NavMeshSurface;
}

namespace Tarnvale::Gameplay::Combat {

/// Level-object scope: the level's NavigationService over the authored surfaces ("_surfaces",
/// object paths of NavMeshSurface components).
class NavigationInstaller : public Engine::ComponentInstaller {
public:
    NavigationInstaller() = default;
    NavigationInstaller(const NavigationInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for levels built by code.
    void SetSurfaces(std::vector<Engine::NavMeshSurface*> surfaces) { _surfaces = std::move(surfaces); }

    static const Engine::FieldList<NavigationInstaller>& Fields();

private:
    std::vector<Engine::NavMeshSurface*> _surfaces;
};

} // namespace Tarnvale::Gameplay::Combat
