#pragma once

#include <glm/vec3.hpp>

namespace Tarnvale::Gameplay::Tweening {

/// A flight through two points whose height follows a parabola with its apex `vertexRaise` above
/// the higher end; the horizontal coordinates move linearly.
struct ProjectileFlight {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float a = 0.0f;
    float b = 0.0f;

    ProjectileFlight() = default;
    /// A negative raise that would put the apex between the end heights counts as 0.
    ProjectileFlight(const glm::vec3& start, const glm::vec3& end, float vertexRaise);

    /// The point at `t` (0 at the start, 1 at the end; not clamped).
    glm::vec3 Evaluate(float t) const;
};

} // namespace Tarnvale::Gameplay::Tweening
