#pragma once

#include <span>

#include <glm/glm.hpp>

namespace Engine {
class NavMeshPath;
class NavMeshWorld;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

struct NavMeshUtil {
    /// The length over the mesh from `sourcePosition` to the mesh point nearest `targetPosition`
    /// (within `acceptableDistanceError`, on `areaMask`), into `pathLength`. False, with a length of
    /// 0, when there is no such point or path, or the path ends farther than the error from the
    /// target. The caller owns and reuses both buffers; InvalidOperationException "Corners buffer
    /// size reached." when the path's corners fill `cornersBuffer` (a buffer filled exactly counts).
    static bool TryCalculatePathLength(Engine::NavMeshWorld& world, const glm::vec3& sourcePosition,
                                       const glm::vec3& targetPosition, float acceptableDistanceError,
                                       std::span<glm::vec3> cornersBuffer, Engine::NavMeshPath& pathBuffer,
                                       float& pathLength, int areaMask);
};

} // namespace Tarnvale::Gameplay::Interaction
