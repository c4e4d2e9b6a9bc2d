#pragma once

namespace Engine {

class NavMeshBuilder;

/// A component that gives geometry to the NavMeshSurface above it (or on its object) when the
/// surface bakes: it adds its triangles or boxes, in world space, to the builder.
class INavMeshSource {
public:
    virtual ~INavMeshSource() = default;
    virtual void AddGeometry(NavMeshBuilder& builder) const = 0;
};

} // namespace Engine
