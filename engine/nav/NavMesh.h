#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshTypes.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

/// A baked navigation mesh with its queries. Made by NavMeshBuilder. Queries share one search state,
/// so they run on the main thread only; none allocates.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The nearest point of the mesh on `areaMask` within `maxDistance` of `point`; false (and a
    /// default hit) when there is none.
    bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    /// A path from `from` to `to` over areas of `areaMask`. Complete when it reaches `to`; Partial when
    /// `to` cannot be reached (it then ends at the nearest reachable point); Invalid when either end
    /// is off the mesh. Returns false for an invalid path.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);

    const NavMeshBuildSettings& Settings() const { return _settings; }
    /// How far from the mesh a path end or an agent may stand and still count as on it.
    glm::vec3 QueryExtents() const;
    /// The number of polygons of the mesh.
    int PolygonCount() const;

    /// The Detour objects, for agents.
    dtNavMesh* Detour() const { return _mesh; }
    dtNavMeshQuery* Query() const { return _query; }
    /// A filter for the areas of `areaMask` (reused; valid until the next call).
    const dtQueryFilter& Filter(int areaMask);
    /// The nearest polygon to `point` within `extents`, or 0; `nearest` gets the point on it.
    uint32_t FindNearest(const glm::vec3& point, const glm::vec3& extents, int areaMask, glm::vec3& nearest);

private:
    friend class NavMeshBuilder;
    NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings);

    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    NavMeshBuildSettings _settings;
};

} // namespace Engine
