#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/AnimatorProvider.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {

/// Drives an animator through one trigger at a time: the trigger set last is reset before the
/// next is set, so a state change never leaves an older trigger pending. The base of the
/// player's, the creatures' and the buildings' animations.
///
/// The state (the hash of the trigger set last, or -1) lives from the owner's Init to its Clear.
class WorldObjectAnimationsBase : public World::WorldObjectComponentBase {
public:
    static constexpr int NoState = -1;

    WorldObjectAnimationsBase() = default;
    /// A copy keeps the authored provider, not the state.
    WorldObjectAnimationsBase(const WorldObjectAnimationsBase& other)
        : WorldObjectComponentBase(other), _animatorProvider(other._animatorProvider) {}

    /// Replaces the provider (a view that shows another skin sets that skin's provider; null drops it).
    void SetAnimatorProvider(AnimatorProvider* provider) { _animatorProvider = provider; }
    /// The provider as T, or null when there is none or it is of another type.
    template <typename T>
    T* GetAnimatorProvider() const {
        return dynamic_cast<T*>(_animatorProvider);
    }
    /// The hash of the trigger set last, or NoState.
    int State() const { return _state; }

    static const Engine::FieldList<WorldObjectAnimationsBase>& Fields();

protected:
    /// Sets trigger `state` on the provider's animator, resetting the one set before. The same
    /// state again does nothing unless `force`, which resets and sets it again (restarting it).
    /// Without a provider (or an animator) nothing happens.
    void ChangeState(int state, bool force);

    void OnInit() override {}
    void OnClear() override { _state = NoState; }

private:
    AnimatorProvider* _animatorProvider = nullptr;
    int _state = NoState;
};

} // namespace Tarnvale::Gameplay::Interaction
