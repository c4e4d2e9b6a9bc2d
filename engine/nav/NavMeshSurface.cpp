/*
 * Bakes a surface's boxes and the geometry of its child sources with a temporary NavMeshBuilder,
 * then hands the mesh to the NavMeshWorld. The world owns the mesh; the surface keeps plain
 * pointers to find and remove it later.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/nav/INavMeshSource.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

// The copy's world and mesh pointers stay null, so destroying it cannot remove the original's
// mesh.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other), _settings(other._settings), _boxes(other._boxes) {}

void NavMeshSurface::Build() {
    GameObject* object = GetGameObject();
    IResolver* resolver = object->FindResolver();
    auto world = resolver ? resolver->TryResolve<NavMeshWorld>() : nullptr;
    if (!world)
        throw InvalidOperationException("No NavMeshWorld is bound for the surface on '" + object->Path() + "'.");
    const Transform* transform = GetTransform();
    NavMeshBuilder builder;
    for (const Box& box : _boxes) {
        // The absolute value handles mirrored scales: size 1 at scale -2 gives half extent 1.
        const glm::vec3 halfExtents = glm::abs(box.size * transform->LossyScale()) * 0.5f;
        builder.AddBox(transform->TransformPoint(box.center), halfExtents, transform->Rotation(), box.area);
    }
    std::vector<INavMeshSource*> sources;
    object->GetComponentsInChildren(sources);
    for (const INavMeshSource* source : sources)
        source->AddGeometry(builder);
    std::unique_ptr<NavMesh> mesh;
    try {
        mesh = builder.Build(_settings);
    } catch (const Exception& e) {
        throw InvalidOperationException("Navigation surface '" + object->Path() + "': " + e.what());
    }
    // The old mesh goes only after the new bake succeeded, so a failed Build leaves it in use.
    if (_world && _mesh)
        _world->Remove(_mesh);
    _world = world.get();
    _mesh = &_world->Add(std::move(mesh));
}

void NavMeshSurface::Rebuild(std::span<NavMeshSurface* const> surfaces) {
    for (NavMeshSurface* surface : surfaces)
        surface->Build();
}

void NavMeshSurface::OnDestroy() {
    if (_world && _mesh)
        _world->Remove(_mesh);
    _mesh = nullptr;
}

} // namespace Engine
