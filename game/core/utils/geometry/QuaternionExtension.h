#pragma once

#include <glm/gtc/quaternion.hpp>

namespace Tarnvale::Utils::QuaternionExtension {

/// `source` with one Euler angle (degrees) replaced; the other two are read from `source` in the
/// engine's convention (Engine::Rotation: each in 0..360, applied z, x, then y).
glm::quat SetEulerX(const glm::quat& source, float eulerX);
glm::quat SetEulerY(const glm::quat& source, float eulerY);
glm::quat SetEulerZ(const glm::quat& source, float eulerZ);

} // namespace Tarnvale::Utils::QuaternionExtension
