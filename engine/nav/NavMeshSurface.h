#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshTypes.h"
#include "engine/scene/Component.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class NavMesh;
class NavMeshWorld;

/// One bakeable navigation surface of a level: authored boxes in the surface object's local space
/// plus the geometry of every active INavMeshSource component on its object and below it. Build()
/// bakes them with the surface's agent settings and puts the mesh into the NavMeshWorld found
/// through the object's resolver, replacing the surface's previous mesh.
class NavMeshSurface : public Component {
public:
    /// The authored fields (NavRegistration.cpp).
    static const FieldList<NavMeshSurface>& Fields();
    /// A box of the surface, in its object's local space.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        int area = NavMeshAreas::Walkable;

        static const FieldList<Box>& Fields();
    };

    NavMeshSurface() = default;
    /// Copies the settings and boxes, not the baked mesh.
    NavMeshSurface(const NavMeshSurface& other);

    const NavMeshBuildSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshBuildSettings& value) { _settings = value; }
    std::vector<Box>& Boxes() { return _boxes; }

    /// Bakes and publishes the mesh. Throws InvalidOperationException when no NavMeshWorld is bound
    /// or the bake fails (with the surface's path in the message).
    void Build();
    /// The mesh of the last Build, or null.
    NavMesh* Mesh() const { return _mesh; }
    /// Builds every surface in order.
    static void Rebuild(std::span<NavMeshSurface* const> surfaces);

protected:
    void OnDestroy() override;

private:
    NavMeshBuildSettings _settings;
    std::vector<Box> _boxes;
    NavMeshWorld* _world = nullptr;
    NavMesh* _mesh = nullptr;
};

} // namespace Engine
