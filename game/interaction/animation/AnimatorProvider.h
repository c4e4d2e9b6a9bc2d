#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

namespace Tarnvale::Gameplay::Interaction {

/// Holds the animator of a skin, so that an object's animations can switch between the skins it
/// shows. Derived providers of the creatures and the player also receive the animation events
/// of that animator.
class AnimatorProvider : public Engine::Component {
public:
    AnimatorProvider() = default;
    AnimatorProvider(const AnimatorProvider& other) = default;

    /// The authored animator; may be null.
    Engine::Animator* Animator() const { return _animator; }
    void SetAnimator(Engine::Animator* animator) { _animator = animator; }

    static const Engine::FieldList<AnimatorProvider>& Fields();

private:
    Engine::Animator* _animator = nullptr;
};

} // namespace Tarnvale::Gameplay::Interaction
