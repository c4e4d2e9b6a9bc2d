#pragma once

#include <vector>

namespace Engine {
class NavMeshSurface;
}

namespace Tarnvale::Gameplay::Combat {

/// Bakes the level's navigation meshes at the level's init: every surface, in order.
class NavigationService {
public:
    /// The surfaces outlive the service (they belong to the level's objects).
    explicit NavigationService(std::vector<Engine::NavMeshSurface*> surfaces) : _surfaces(std::move(surfaces)) {}

    /// Rebuilds every surface's mesh; a surface that cannot bake fails the call naming it.
    void Init();

    const std::vector<Engine::NavMeshSurface*>& Surfaces() const { return _surfaces; }

private:
    std::vector<Engine::NavMeshSurface*> _surfaces;
};

} // namespace Tarnvale::Gameplay::Combat
