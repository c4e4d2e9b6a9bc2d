#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/interaction/animation/WeaponAttackAnimation.h"
#include "game/interaction/animation/WorldObjectAnimationsBase.h"

namespace Engine {
class AnimatorOverrideController;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Interaction {

class CreatureAnimatorProvider;

/// A creature's animator (the enemies' and the player's): idle, walk, gun-walk and death as
/// trigger states, and weapon hits with per-weapon clips. Consecutive hits of one weapon cycle
/// through its override clips, swapped into the playing animator; ClearWeaponHit starts the cycle
/// again. The streams are those of the current provider (a CreatureAnimatorProvider), read when
/// asked: a subscription stays with the provider it was made on. Main thread only.
class CreatureAnimations : public WorldObjectAnimationsBase {
public:
    static const int Idle;
    static const int Walk;
    static const int WeaponHit;
    static const int WeaponHitFullBody;
    static const int WeaponHitCancel;
    static const int Die;
    static const int GunWalk;
    static const int MoveX;
    static const int MoveY;

    CreatureAnimations() = default;
    /// The authored provider and hit list; a fresh hit state and no override controller.
    CreatureAnimations(const CreatureAnimations& other);

    /// True from a weapon hit's start until ClearWeaponHit.
    Engine::ReactiveProperty<bool>& IsWeaponHit() { return _isWeaponHit; }
    const Engine::ReactiveProperty<bool>& IsWeaponHit() const { return _isWeaponHit; }

    /// The current provider's streams; a stream that never emits without one.
    Engine::Observable<glm::vec3> OnStepAsObservable() const;
    Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const;
    Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const;

    void PlayIdle() { ChangeState(Idle, false); }
    void PlayWalk() { ChangeState(Walk, false); }
    /// The gun-walk state with its blend values.
    void PlayGunWalk(float x, float y);
    /// Starts a hit of weapon `weaponId`: with its attack animation (given, or found by the id in
    /// the authored hit list) the next override clip is swapped in, and the hit is raised unless
    /// one already plays. Without an attack animation the hit is raised as it is.
    void PlayWeaponHit(const World::WorldObjectId* weaponId, bool isFullBodyAnim,
                       const WeaponAttackAnimation* weaponAnimationInfo);
    /// With `cancelAnimation`, lowers the hit (SetHitAnimation(false, ...)); then restarts the clip
    /// cycle and clears IsWeaponHit.
    void ClearWeaponHit(bool cancelAnimation, bool isFullBodyAnim);
    /// Silences every layer but the first and enters the death state; the provider's death anchor
    /// (null without a creature provider).
    Engine::Transform* PlayDie();
    Engine::Transform* GetAnimatorAttackAnchor() const;
    /// The override controller of the animator, installed over its controller on the first call;
    /// null without an animator or a controller.
    std::shared_ptr<Engine::AnimatorOverrideController> SetAnimatorOverrideController();

    /// Authoring: the per-weapon hit animations; nullopt when there is no list.
    void SetWeaponHitAnimations(std::optional<std::vector<WeaponAttackAnimation>> animations) {
        _weaponHitAnimations = std::move(animations);
    }

    static const Engine::FieldList<CreatureAnimations>& Fields();

protected:
    /// With `isFullBodyAnim` sets the "WeaponHitFullBody" bool to `active`; otherwise fires
    /// "WeaponHit" (active) or "WeaponHitCancel". Then evaluates the animator at once.
    virtual void SetHitAnimation(bool active, bool isFullBodyAnim);

private:
    CreatureAnimatorProvider* CreatureProvider() const;

    std::optional<std::vector<WeaponAttackAnimation>> _weaponHitAnimations;
    std::shared_ptr<Engine::AnimatorOverrideController> _controller;
    int _weaponHitClipIndex = 0;
    Engine::ReactiveProperty<bool> _isWeaponHit{false};
    /// The streams handed out while there is no creature provider.
    Engine::Subject<glm::vec3> _noSteps;
    Engine::Subject<Engine::Unit> _noHits;
};

} // namespace Tarnvale::Gameplay::Interaction
