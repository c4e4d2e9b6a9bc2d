#pragma once

#include <glm/vec3.hpp>

namespace Tarnvale::Utils::Vector3Extension {

/// Each operation returns a new vector and leaves `vec` unchanged.
glm::vec3 SetX(glm::vec3 vec, float x);
glm::vec3 SetY(glm::vec3 vec, float y);
glm::vec3 SetZ(glm::vec3 vec, float z);
glm::vec3 Add(glm::vec3 vec, glm::vec3 addition);
glm::vec3 Sub(glm::vec3 vec, glm::vec3 subtraction);
glm::vec3 ScaleByVector(glm::vec3 vec, glm::vec3 scaler);
glm::vec3 ScaleByScalar(glm::vec3 vec, float scalar);
/// 1 / component; a zero component gives an infinity.
glm::vec3 PerComponentReciprocal(glm::vec3 vec);

} // namespace Tarnvale::Utils::Vector3Extension
