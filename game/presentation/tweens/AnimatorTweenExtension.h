#pragma once

#include "engine/tween/Tween.h"

namespace Engine {
class Animator;
}

namespace Tarnvale::Gameplay::Tweening {

/// Tweens of animator parameters.
struct AnimatorTweenExtension {
    /// Tweens the float parameter from its current value to `endValue`, setting it at every step,
    /// with the default ease. Does nothing once the animator is destroyed.
    static Engine::Tween TweenFloat(Engine::Animator* animator, int parameterHash, float endValue, float duration);
};

} // namespace Tarnvale::Gameplay::Tweening
