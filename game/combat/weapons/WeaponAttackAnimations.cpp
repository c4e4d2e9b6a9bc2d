/*
 * Turns a weapon's authored attack clips into the built set that WeaponAgent::PlayWeaponHit hands
 * to the owner's animations.
 */
#include "game/combat/weapons/WeaponAttackAnimations.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Gameplay::Combat {

const Engine::FieldList<WeaponAttackAnimations::Authored>& WeaponAttackAnimations::Authored::Fields() {
    static const Engine::FieldList<Authored> fields = Engine::FieldList<Authored>("WeaponAttackAnimation")
                                                          .Field("Animation", &Authored::Animation)
                                                          .Field("AnimationOverrides", &Authored::AnimationOverrides);
    return fields;
}

const Engine::FieldList<WeaponAttackAnimations>& WeaponAttackAnimations::Fields() {
    static const Engine::FieldList<WeaponAttackAnimations> fields =
        Engine::FieldList<WeaponAttackAnimations>("WeaponAttackAnimations")
            .Field("_attackAnimation", &WeaponAttackAnimations::_authored);
    return fields;
}

// Only the authored data is copied: the built set carries a weapon id, so the copy builds its own
// at init.
WeaponAttackAnimations::WeaponAttackAnimations(const WeaponAttackAnimations& other)
    : World::WorldObjectComponentBase(other), _authored(other._authored) {}

void WeaponAttackAnimations::OnInit() {
    // A built Animation marks the work as done, so a repeated init keeps the same clip objects.
    if (_attackAnimation.Animation)
        return;
    World::WorldObjectFlow* flow = GetFlow();
    _attackAnimation.WeaponId = flow ? flow->Id() : nullptr;
    // Made from a bare name with length 0, as it only names the clip to replace; the overrides
    // below bring length, loop and events.
    _attackAnimation.Animation = std::make_shared<Engine::AnimationClip>(_authored.Animation, 0.0f);
    _attackAnimation.AnimationOverrides.clear();
    // With no authored clips the list stays empty, and AttackAnimation() gives null although
    // Animation is built.
    for (const auto& authored : _authored.AnimationOverrides) {
        auto clip = std::make_shared<Engine::AnimationClip>(authored.name, authored.length, authored.loop);
        for (const Engine::AnimationEvent& event : authored.events)
            clip->AddEvent(event);
        _attackAnimation.AnimationOverrides.push_back(std::move(clip));
    }
}

} // namespace Tarnvale::Gameplay::Combat
