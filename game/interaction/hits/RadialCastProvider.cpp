#include "game/interaction/hits/RadialCastProvider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Tarnvale::Gameplay::Interaction {

float RadialCastProvider::Angle(const glm::vec3& from, const glm::vec3& to) {
    // In double, rounded once at the end: a component exactly on the sector's edge stays inside.
    const double fromSquared = glm::dot(glm::dvec3(from), glm::dvec3(from));
    const double toSquared = glm::dot(glm::dvec3(to), glm::dvec3(to));
    const double denominator = std::sqrt(fromSquared * toSquared);
    if (denominator < 1e-15)
        return 0.0f;
    const double cosine = std::clamp(glm::dot(glm::dvec3(from), glm::dvec3(to)) / denominator, -1.0, 1.0);
    return float(std::acos(cosine) * 180.0 / glm::pi<double>());
}

} // namespace Tarnvale::Gameplay::Interaction
