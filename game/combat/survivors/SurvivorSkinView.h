#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Interaction {
class AnimatorProvider;
}
namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::Gameplay::Combat {

class SurvivorAnimations;
class SurvivorSkinsPool;

/// What a survivor's view reads of the skin it wears: the skin animator's provider. Every survivor
/// skin template carries one, on itself or below.
class SurvivorSkinView : public Engine::Component {
public:
    SurvivorSkinView() = default;
    SurvivorSkinView(const SurvivorSkinView& other) = default;

    Interaction::AnimatorProvider* AnimatorProvider() const { return _animatorProvider; }
    /// Authoring, for skins built by code.
    void SetAnimatorProvider(Interaction::AnimatorProvider* provider) { _animatorProvider = provider; }

    static const Engine::FieldList<SurvivorSkinView>& Fields();

private:
    Interaction::AnimatorProvider* _animatorProvider = nullptr;
};

/// Taking a survivor's skin and giving it back, shared by the survivor's view and the building
/// places that show it.
struct SurvivorSkins {
    /// Pops the skin of `key`, active, under `parent` at zero local position and rotation, and
    /// gives its provider to `animations` (may be null). Throws the pool's errors, and
    /// InvalidOperationException "SkinView is not found" for a skin without a SurvivorSkinView
    /// (the skin goes back to the pool first).
    static Engine::GameObject* Take(SurvivorSkinsPool& pool, const World::WorldObjectId& key, Engine::Transform* parent,
                                    SurvivorAnimations* animations);
    /// Returns `skin` (when set) to the pool under `key` with a unit scale, forgets it, and drops
    /// the provider of `animations`.
    static void Return(SurvivorSkinsPool* pool, const World::WorldObjectId* key, Engine::GameObject*& skin,
                       SurvivorAnimations* animations);
};

} // namespace Tarnvale::Gameplay::Combat
