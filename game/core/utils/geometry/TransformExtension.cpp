/*
 * Wraps the transform's local setters and its re-parenting so that each call returns the object it
 * was given. Nothing is copied, so a chain keeps working on one transform.
 */
#include "game/core/utils/geometry/TransformExtension.h"

namespace Tarnvale::Utils::TransformExtension {

Engine::Transform& LocalResetPosition(Engine::Transform& t) {
    t.SetLocalPosition(glm::vec3(0.0f));
    return t;
}

Engine::Transform& LocalResetRotation(Engine::Transform& t) {
    // The glm constructor takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return t;
}

Engine::Transform& LocalResetScale(Engine::Transform& t) {
    t.SetLocalScale(glm::vec3(1.0f));
    return t;
}

Engine::Transform& LocalResetAll(Engine::Transform& t) {
    // The innermost call runs first, which gives the order position, rotation, scale.
    return LocalResetScale(LocalResetRotation(LocalResetPosition(t)));
}

Engine::Transform& SetParentChained(Engine::Transform& t, Engine::Transform* parent, bool worldPositionStays) {
    t.SetParent(parent, worldPositionStays);
    return t;
}

} // namespace Tarnvale::Utils::TransformExtension
