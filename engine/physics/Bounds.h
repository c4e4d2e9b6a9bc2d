#pragma once

#include <glm/glm.hpp>

namespace Engine {

/// An axis-aligned box in world space, by centre and half size (extents).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& centerValue, const glm::vec3& size) : center(centerValue), extents(size * 0.5f) {}

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        Bounds b;
        b.center = (min + max) * 0.5f;
        b.extents = (max - min) * 0.5f;
        return b;
    }

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }

    /// True when the point lies inside the box or on its faces.
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 min = Min();
        const glm::vec3 max = Max();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }

    /// The point of the box nearest to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, Min(), Max()); }

    /// Grows the box to hold `other` too.
    void Encapsulate(const Bounds& other) { *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }
};

} // namespace Engine
