#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tarnvale::Utils::Matrix4x4Extension {

/// x, y, z of column 3.
glm::vec3 DecomposeTranslation(const glm::mat4& m);
/// The rotation looking along column 2 (forward) with column 1 as up (Engine::Rotation::LookRotation).
glm::quat DecomposeRotation(const glm::mat4& m);
/// The lengths of columns 0, 1 and 2, each over all four components.
glm::vec3 DecomposeScale(const glm::mat4& m);

} // namespace Tarnvale::Utils::Matrix4x4Extension
