#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Tweening {

/// Projectile flights of transforms.
struct ProjectileFlightTransformTweenExtension {
    /// Moves the transform's world position along a projectile flight from where it stands when the
    /// tween starts to `endValue`; the transform is the tween's target and its object the tween's link.
    static Engine::Tween DOProjectileMove(Engine::Transform* target, const glm::vec3& endValue, float duration);
};

/// Sets the flight's apex height above the higher end point; returns the tweener for chaining.
template <typename TTweener>
TTweener& SetVertexRaise(TTweener& tweener, float vertexRaise) {
    tweener.SetPluginOption(vertexRaise);
    return tweener;
}

} // namespace Tarnvale::Gameplay::Tweening
