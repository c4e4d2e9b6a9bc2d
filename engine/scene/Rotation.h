#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// Rotation helpers in the engine's one convention:
/// - axes: +X right, +Y up, +Z forward; glm's (right-handed) rotation formulas are used unchanged,
///   so a positive yaw of 90 degrees turns forward (+Z) into right (+X), a positive pitch of 90
///   turns forward into down (-Y), and a positive roll of 90 turns right into up;
/// - Euler angles are in degrees, applied Z first, then X, then Y: q = Ry * Rx * Rz;
/// - Euler angles read back are normalised to [0, 360).
struct Rotation {
    /// The rotation of Euler angles (degrees), order Z, X, Y.
    static glm::quat Euler(const glm::vec3& degrees);
    static glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
    /// The Euler angles (degrees, each in [0, 360)) of a rotation; at +-90 pitch the roll is 0.
    static glm::vec3 ToEuler(const glm::quat& rotation);
    /// The rotation that turns +Z to `forward` and +Y towards `up`; identity for a zero forward.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    /// An angle in degrees brought into [0, 360).
    static float NormalizeAngle(float degrees);

    static constexpr glm::vec3 Forward{0, 0, 1};
    static constexpr glm::vec3 Right{1, 0, 0};
    static constexpr glm::vec3 Up{0, 1, 0};
};

} // namespace Engine
