/*
 * Measures a walk over the navigation mesh by snapping the target to the mesh, computing a path
 * and adding up the distances between its corners.
 */
#include "game/interaction/navigation/NavMeshUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshWorld.h"

namespace Tarnvale::Gameplay::Interaction {

bool NavMeshUtil::TryCalculatePathLength(Engine::NavMeshWorld& world, const glm::vec3& sourcePosition,
                                         const glm::vec3& targetPosition, float acceptableDistanceError,
                                         std::span<glm::vec3> cornersBuffer, Engine::NavMeshPath& pathBuffer,
                                         float& pathLength, int areaMask) {
    // Set before the first exit, so a false return or an exception leaves 0 rather than the
    // caller's old value.
    pathLength = 0.0f;
    Engine::NavMeshHit hit;
    if (!world.SamplePosition(targetPosition, acceptableDistanceError, areaMask, hit))
        return false;
    if (!world.CalculatePath(sourcePosition, hit.position, areaMask, pathBuffer) ||
        pathBuffer.Status() == Engine::NavMeshPathStatus::Invalid)
        return false;
    // Four corners need a buffer of at least five, and an empty buffer throws even for a path
    // without corners.
    if (size_t(pathBuffer.CornerCount()) >= cornersBuffer.size())
        throw Engine::InvalidOperationException("Corners buffer size reached.");
    const int count = pathBuffer.GetCornersNonAlloc(cornersBuffer);
    if (count == 0 || glm::distance(cornersBuffer[size_t(count - 1)], targetPosition) > acceptableDistanceError)
        return false;
    // Includes the leg from the source to the first corner. Source (0,0,0) with corners (0,0,0),
    // (3,0,0), (3,0,4) gives 0 + 3 + 4 = 7.
    float length = glm::distance(sourcePosition, cornersBuffer[0]);
    for (int i = 1; i < count; ++i)
        length += glm::distance(cornersBuffer[size_t(i - 1)], cornersBuffer[size_t(i)]);
    pathLength = length;
    return true;
}

} // namespace Tarnvale::Gameplay::Interaction
