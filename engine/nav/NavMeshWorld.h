#pragma once

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace Engine {

/// The navigation meshes of the running level. Bind one per run in the root context: the level's
/// navigation service adds the meshes it bakes, and agents find it through their object's resolver.
/// Queries ask every mesh; main thread only.
class NavMeshWorld {
public:
    /// Adds a baked mesh; returns it.
    NavMesh& Add(std::unique_ptr<NavMesh> mesh);
    /// Drops one mesh (nothing happens when it is not here).
    void Remove(const NavMesh* mesh);
    /// Drops every mesh; agents on them fall off the mesh until warped again.
    void Clear();
    int MeshCount() const { return int(_meshes.size()); }
    NavMesh& MeshAt(int index) const { return *_meshes.at(size_t(index)); }

    /// The nearest point within `maxDistance` over every mesh.
    bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    /// A path on the first mesh under `from`; Invalid when no mesh is.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path);
    /// The mesh an agent at `point` stands on, or null; `polygon` and `nearest` say where.
    NavMesh* Locate(const glm::vec3& point, int areaMask, uint32_t& polygon, glm::vec3& nearest);
    /// Bumped whenever the set of meshes changes, so agents can tell their mesh went away.
    int Version() const { return _version; }

private:
    std::vector<std::unique_ptr<NavMesh>> _meshes;
    int _version = 0;
};

} // namespace Engine
