/*
 * Reads translation, rotation and scale straight from the matrix columns, each independently of
 * the others.
 */
#include "game/core/utils/geometry/Matrix4x4Extension.h"

#include <glm/geometric.hpp>

#include "engine/scene/Rotation.h"

namespace Tarnvale::Utils::Matrix4x4Extension {

glm::vec3 DecomposeTranslation(const glm::mat4& m) { return glm::vec3(m[3]); }

glm::quat DecomposeRotation(const glm::mat4& m) {
    return Engine::Rotation::LookRotation(glm::vec3(m[2]), glm::vec3(m[1]));
}

// Lengths are never negative, so an axis scaled by −2 reads as 2.
glm::vec3 DecomposeScale(const glm::mat4& m) { return {glm::length(m[0]), glm::length(m[1]), glm::length(m[2])}; }

} // namespace Tarnvale::Utils::Matrix4x4Extension
