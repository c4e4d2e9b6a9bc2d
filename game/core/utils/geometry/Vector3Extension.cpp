/*
 * Three-component arithmetic helpers without state: each takes its vector by value and builds a
 * new one, component by component.
 */
#include "game/core/utils/geometry/Vector3Extension.h"

namespace Tarnvale::Utils::Vector3Extension {

glm::vec3 SetX(glm::vec3 vec, float x) { return {x, vec.y, vec.z}; }
glm::vec3 SetY(glm::vec3 vec, float y) { return {vec.x, y, vec.z}; }
glm::vec3 SetZ(glm::vec3 vec, float z) { return {vec.x, vec.y, z}; }
glm::vec3 Add(glm::vec3 vec, glm::vec3 addition) { return vec + addition; }
glm::vec3 Sub(glm::vec3 vec, glm::vec3 subtraction) { return vec - subtraction; }
// Multiplies matching components, so (1, 2, 3) scaled by (2, 2, 0) gives (2, 4, 0); it is not a
// dot product.
glm::vec3 ScaleByVector(glm::vec3 vec, glm::vec3 scaler) { return vec * scaler; }
glm::vec3 ScaleByScalar(glm::vec3 vec, float scalar) { return vec * scalar; }
glm::vec3 PerComponentReciprocal(glm::vec3 vec) { return {1.0f / vec.x, 1.0f / vec.y, 1.0f / vec.z}; }

} // namespace Tarnvale::Utils::Vector3Extension
