#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/interaction/animation/WeaponAttackAnimation.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Combat {

/// The weapon's attack clips for its owner's animator: the owner's clip named `Animation` is
/// replaced by the authored clips in turn, one per attack. The owner passes AttackAnimation() to
/// its animations when an attack starts. The clips are built once, at init, with the weapon's id.
class WeaponAttackAnimations : public World::WorldObjectComponentBase {
public:
    /// The authored form: the replaced clip's name and the weapon's clips.
    struct Authored {
        std::string Animation;
        std::vector<Engine::AnimatorControllerAsset::Clip> AnimationOverrides;

        static const Engine::FieldList<Authored>& Fields();
    };

    WeaponAttackAnimations() = default;
    WeaponAttackAnimations(const WeaponAttackAnimations& other);

    /// The built clips; without authored clips, none (the owner plays its own).
    const Interaction::WeaponAttackAnimation* AttackAnimation() const {
        return _attackAnimation.AnimationOverrides.empty() ? nullptr : &_attackAnimation;
    }

    /// Authoring, for objects built by code (call before init).
    void SetAuthored(Authored authored) { _authored = std::move(authored); }

    static const Engine::FieldList<WeaponAttackAnimations>& Fields();

protected:
    void OnInit() override;

private:
    Authored _authored;
    Interaction::WeaponAttackAnimation _attackAnimation;
};

} // namespace Tarnvale::Gameplay::Combat
