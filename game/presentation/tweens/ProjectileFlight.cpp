#include "game/presentation/tweens/ProjectileFlight.h"

#include <algorithm>
#include <cmath>

namespace Tarnvale::Gameplay::Tweening {

ProjectileFlight::ProjectileFlight(const glm::vec3& startPoint, const glm::vec3& endPoint, float vertexRaise)
    : start(startPoint), end(endPoint) {
    const float sy = start.y;
    const float ey = end.y;
    float apex = std::max(sy, ey) + vertexRaise;
    // A negative raise that puts the apex between the end heights has no real root, and NaN would
    // reach the transform: such a raise flies as a raise of 0.
    if ((apex - sy) * (apex - ey) < 0.0f)
        apex = std::max(sy, ey);
    const float root = std::sqrt((apex - sy) * (apex - ey));
    a = sy + ey - 2.0f * apex - 2.0f * root;
    b = ey - a - sy;
}

glm::vec3 ProjectileFlight::Evaluate(float t) const {
    glm::vec3 point = start + (end - start) * t;
    point.y = start.y + b * t + a * t * t;
    return point;
}

} // namespace Tarnvale::Gameplay::Tweening
