/*
 * Owns the baked meshes and answers queries by asking each one and keeping the closest result.
 * Changes to the set raise the version, while Remove of an unknown mesh does not.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

NavMesh& NavMeshWorld::Add(std::unique_ptr<NavMesh> mesh) {
    if (!mesh)
        throw ArgumentNullException("mesh");
    _meshes.push_back(std::move(mesh));
    ++_version;
    return *_meshes.back();
}

void NavMeshWorld::Remove(const NavMesh* mesh) {
    const auto it = std::find_if(_meshes.begin(), _meshes.end(), [mesh](const auto& m) { return m.get() == mesh; });
    if (it == _meshes.end())
        return;
    _meshes.erase(it);
    ++_version;
}

void NavMeshWorld::Clear() {
    _meshes.clear();
    ++_version;
}

bool NavMeshWorld::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    hit = NavMeshHit{};
    NavMeshHit candidate;
    // The strict comparison keeps the earlier mesh on a tie; the first hit beats the initial
    // infinite distance.
    for (auto& mesh : _meshes)
        if (mesh->SamplePosition(point, maxDistance, areaMask, candidate) && candidate.distance < hit.distance)
            hit = candidate;
    return hit.hit;
}

bool NavMeshWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
    uint32_t polygon = 0;
    glm::vec3 nearest(0.0f);
    // The path runs on the single mesh closest to `from`; `to` plays no part in the choice.
    NavMesh* mesh = Locate(from, areaMask, polygon, nearest);
    if (!mesh) {
        path.ClearCorners();
        return false;
    }
    return mesh->CalculatePath(from, to, areaMask, path);
}

// Each mesh searches within its own query extents, and a reference of 0 means it found no polygon.
// When no mesh matches, `polygon` and `nearest` keep the caller's values.
NavMesh* NavMeshWorld::Locate(const glm::vec3& point, int areaMask, uint32_t& polygon, glm::vec3& nearest) {
    NavMesh* best = nullptr;
    float bestDistance = 0.0f;
    for (auto& mesh : _meshes) {
        glm::vec3 at(0.0f);
        const uint32_t ref = mesh->FindNearest(point, mesh->QueryExtents(), areaMask, at);
        if (ref == 0)
            continue;
        const float distance = glm::distance(at, point);
        if (!best || distance < bestDistance) {
            best = mesh.get();
            bestDistance = distance;
            polygon = ref;
            nearest = at;
        }
    }
    return best;
}

} // namespace Engine
