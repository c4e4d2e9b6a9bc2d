/*
 * Replaces one Euler angle of a rotation by converting it to angles, overwriting that component
 * and converting back.
 */
#include "game/core/utils/geometry/QuaternionExtension.h"

#include "engine/scene/Rotation.h"

namespace Tarnvale::Utils::QuaternionExtension {

glm::quat SetEulerX(const glm::quat& source, float eulerX) {
    glm::vec3 angles = Engine::Rotation::ToEuler(source);
    // The new angle must use ToEuler's unit, as it joins the two angles read from there.
    angles.x = eulerX;
    return Engine::Rotation::Euler(angles);
}

glm::quat SetEulerY(const glm::quat& source, float eulerY) {
    glm::vec3 angles = Engine::Rotation::ToEuler(source);
    // Sets rather than adds: angles (10, 20, 30) with eulerY 90 become (10, 90, 30).
    angles.y = eulerY;
    return Engine::Rotation::Euler(angles);
}

glm::quat SetEulerZ(const glm::quat& source, float eulerZ) {
    glm::vec3 angles = Engine::Rotation::ToEuler(source);
    angles.z = eulerZ;
    return Engine::Rotation::Euler(angles);
}

} // namespace Tarnvale::Utils::QuaternionExtension
