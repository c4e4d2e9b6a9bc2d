#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshTypes.h"

struct rcConfig;

namespace Engine {

/// Gathers world geometry (triangle meshes and boxes, each with an area) and bakes a NavMesh from it.
/// Surfaces up to the slope limit become walkable polygons of their area; geometry of
/// NavMeshAreas::NotWalkable blocks without being walked on. Building runs at level start, not per frame.
class NavMeshBuilder {
public:
    /// Adds triangles in world space: `indices` holds three vertex indices per triangle. Throws
    /// ArgumentException for an index count that is not a multiple of 3, an index out of range or
    /// an area outside 0..15.
    void AddTriangles(std::span<const glm::vec3> vertices, std::span<const int> indices,
                      int area = NavMeshAreas::Walkable);
    /// Adds a solid box (its top is walkable unless its area is NotWalkable).
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                int area = NavMeshAreas::Walkable);
    void Clear();
    int TriangleCount() const { return int(_areas.size()); }

    /// Bakes the mesh. Throws InvalidOperationException when there is no geometry or nothing is
    /// walkable, and ArgumentException for settings that are not positive.
    std::unique_ptr<NavMesh> Build(const NavMeshBuildSettings& settings) const;

private:
    // Marks walkable triangles by slope and rasterizes them (Recast types stay out of this header).
    void Rasterize(void* context, void* heightfield, const rcConfig& cfg) const;

    std::vector<float> _vertices;
    std::vector<int> _indices;
    std::vector<int> _areas;
};

} // namespace Engine
