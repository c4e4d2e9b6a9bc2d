/*
 * Holds path storage of fixed size, where the counts, not the vector sizes, say how much is valid.
 */
#include "engine/nav/NavMeshPath.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Engine {

NavMeshPath::NavMeshPath(int maxCorners) {
    if (maxCorners < 2)
        throw ArgumentOutOfRangeException("A path needs room for at least two corners.");
    _corners.resize(size_t(maxCorners));
    _polygons.resize(MaxPolygons);
}

int NavMeshPath::GetCornersNonAlloc(std::span<glm::vec3> buffer) const {
    const int count = std::min(_cornerCount, int(buffer.size()));
    // A buffer that is too small receives the first corners only, so the end point may be cut off.
    std::copy_n(_corners.begin(), count, buffer.begin());
    return count;
}

void NavMeshPath::ClearCorners() {
    // Only the counts are reset; the vectors keep their size for reuse.
    _cornerCount = 0;
    _polygonCount = 0;
    _status = NavMeshPathStatus::Invalid;
}

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (int i = 1; i < _cornerCount; ++i)
        length += glm::distance(_corners[size_t(i - 1)], _corners[size_t(i)]);
    return length;
}

} // namespace Engine
