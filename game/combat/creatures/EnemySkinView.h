#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {
class AnimatorProvider;
}

namespace Tarnvale::Gameplay::Combat {

/// What an enemy reads of the skin it wears: the skin animator's provider, the weapon slots and
/// the skin's collider. Every skin template carries one, on itself or below.
class EnemySkinView : public Engine::Component {
public:
    EnemySkinView() = default;
    EnemySkinView(const EnemySkinView& other) = default;

    Interaction::AnimatorProvider* AnimatorProvider() const { return _animatorProvider; }
    const std::vector<Engine::Transform*>& WeaponSlots() const { return _weaponSlots; }
    Engine::Collider* Collider() const { return _collider; }

    /// Authoring, for skins built by code.
    void SetAnimatorProvider(Interaction::AnimatorProvider* provider) { _animatorProvider = provider; }
    void SetWeaponSlots(std::vector<Engine::Transform*> slots) { _weaponSlots = std::move(slots); }
    void SetCollider(Engine::Collider* collider) { _collider = collider; }

    static const Engine::FieldList<EnemySkinView>& Fields();

private:
    Interaction::AnimatorProvider* _animatorProvider = nullptr;
    std::vector<Engine::Transform*> _weaponSlots;
    Engine::Collider* _collider = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
