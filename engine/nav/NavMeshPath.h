#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMeshTypes.h"

namespace Engine {

/// A path over a navigation mesh: its status and its corners, from the start point to the end point.
/// Its buffers are sized once at construction, so computing into a reused path allocates nothing.
class NavMeshPath {
public:
    static constexpr int DefaultMaxCorners = 128;
    static constexpr int MaxPolygons = 256;

    explicit NavMeshPath(int maxCorners = DefaultMaxCorners);

    NavMeshPathStatus Status() const { return _status; }
    /// The corners, start and end included; empty for an invalid path.
    std::span<const glm::vec3> Corners() const { return {_corners.data(), size_t(_cornerCount)}; }
    int CornerCount() const { return _cornerCount; }
    /// Copies the corners into `buffer`; returns how many it copied.
    int GetCornersNonAlloc(std::span<glm::vec3> buffer) const;
    /// Empties the path; its status becomes Invalid.
    void ClearCorners();
    /// The sum of the segment lengths between the corners.
    float Length() const;

private:
    friend class NavMesh;
    std::vector<glm::vec3> _corners;
    std::vector<uint32_t> _polygons;
    int _cornerCount = 0;
    int _polygonCount = 0;
    NavMeshPathStatus _status = NavMeshPathStatus::Invalid;
};

} // namespace Engine
