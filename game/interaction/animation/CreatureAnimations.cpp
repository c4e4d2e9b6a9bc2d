/*
 * Turns requests for movement, hits and death into animator triggers, bools and floats, reaching
 * the animator through whichever provider is set at the moment of the call. Movement and death go
 * through the base's ChangeState, while weapon hits bypass it and so leave the stored state alone.
 * A hit picks an attack animation, swaps one of its clips into the override controller, raises the
 * animator parameter and then the hit flag. The clip index and the flag carry over from hit to hit
 * until ClearWeaponHit resets both.
 */
#include "game/interaction/animation/CreatureAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/FieldList.h"
#include "game/interaction/animation/CreatureAnimatorProvider.h"

namespace Tarnvale::Gameplay::Interaction {

using Engine::Animator;

// The names must match the parameters of the animator's controller: MoveX and MoveY are set as
// floats, WeaponHitFullBody as a bool, and the others as triggers.
const int CreatureAnimations::Idle = Animator::StringToHash("Idle");
const int CreatureAnimations::Walk = Animator::StringToHash("Walk");
const int CreatureAnimations::WeaponHit = Animator::StringToHash("WeaponHit");
const int CreatureAnimations::WeaponHitFullBody = Animator::StringToHash("WeaponHitFullBody");
const int CreatureAnimations::WeaponHitCancel = Animator::StringToHash("WeaponHitCancel");
const int CreatureAnimations::Die = Animator::StringToHash("Die");
const int CreatureAnimations::GunWalk = Animator::StringToHash("GunWalk");
const int CreatureAnimations::MoveX = Animator::StringToHash("MoveX");
const int CreatureAnimations::MoveY = Animator::StringToHash("MoveY");

namespace {
// Asks for the base provider type, so a plain AnimatorProvider is enough to play animations; only
// the streams and anchors need a CreatureAnimatorProvider.
Animator* AnimatorOf(const WorldObjectAnimationsBase& animations) {
    auto* provider = animations.GetAnimatorProvider<AnimatorProvider>();
    return provider ? provider->Animator() : nullptr;
}
} // namespace

CreatureAnimations::CreatureAnimations(const CreatureAnimations& other)
    : WorldObjectAnimationsBase(other), _weaponHitAnimations(other._weaponHitAnimations) {}

const Engine::FieldList<CreatureAnimations>& CreatureAnimations::Fields() {
    static const Engine::FieldList<CreatureAnimations> fields =
        Engine::FieldList<CreatureAnimations>("CreatureAnimations").Base(WorldObjectAnimationsBase::Fields());
    return fields;
}

CreatureAnimatorProvider* CreatureAnimations::CreatureProvider() const {
    return GetAnimatorProvider<CreatureAnimatorProvider>();
}

// A provider of another type counts as none here, because the typed lookup gives null for it.
// Nothing is ever put on the fallback subject, so callers can subscribe without a null check.
Engine::Observable<glm::vec3> CreatureAnimations::OnStepAsObservable() const {
    auto* provider = CreatureProvider();
    return provider ? provider->OnStepAsObservable() : _noSteps.AsObservable();
}

Engine::Observable<Engine::Unit> CreatureAnimations::OnWeaponHitAsObservable() const {
    auto* provider = CreatureProvider();
    return provider ? provider->OnWeaponHitAsObservable() : _noHits.AsObservable();
}

Engine::Observable<Engine::Unit> CreatureAnimations::OnWeaponHitEndAsObservable() const {
    auto* provider = CreatureProvider();
    return provider ? provider->OnWeaponHitEndAsObservable() : _noHits.AsObservable();
}

// Meant to be called repeatedly: while the state stays GunWalk the trigger is not set again, but
// both blend values are still written on each call.
void CreatureAnimations::PlayGunWalk(float x, float y) {
    ChangeState(GunWalk, false);
    if (Animator* animator = AnimatorOf(*this)) {
        animator->SetFloat(MoveX, x);
        animator->SetFloat(MoveY, y);
    }
}

void CreatureAnimations::PlayWeaponHit(const World::WorldObjectId* weaponId, bool isFullBodyAnim,
                                       const WeaponAttackAnimation* weaponAnimationInfo) {
    if (!weaponAnimationInfo && !_weaponHitAnimations) {
        // No clips to choose from: the hit is raised again even while one plays.
        SetHitAnimation(true, false);
        _isWeaponHit.SetValue(true);
        return;
    }
    // SetAnimatorOverrideController returns a new controller without keeping it, so this
    // assignment is what lets later hits reuse the installed one.
    _controller = SetAnimatorOverrideController();
    const WeaponAttackAnimation* info = weaponAnimationInfo;
    if (!info) {
        // The first entry with an equal id wins, and entries without an id are skipped. If nothing
        // matches, or no weapon id was given, the hit is raised with the authored clip and the
        // clip index stays as it was.
        for (const auto& animation : *_weaponHitAnimations)
            if (weaponId && animation.WeaponId && animation.WeaponId->Equals(*weaponId)) {
                info = &animation;
                break;
            }
        if (!info) {
            SetHitAnimation(true, isFullBodyAnim);
            _isWeaponHit.SetValue(true);
            return;
        }
    }
    const auto& clips = info->AnimationOverrides;
    // Wraps before use, since the index is raised after each hit and lists differ in length. With
    // three clips successive hits use 0, 1, 2, then 3 wraps to 0. An index left by a weapon with
    // more clips is caught here too.
    if (_weaponHitClipIndex >= static_cast<int>(clips.size()))
        _weaponHitClipIndex = 0;
    // A weapon without override clips plays its hit as authored.
    if (!clips.empty() && info->Animation && _controller) {
        // The replacement is keyed by the name of the owner's clip, and it is applied before the
        // hit is raised below so that the hit starts on the new clip.
        _controller->Override(info->Animation->Name(), clips[static_cast<size_t>(_weaponHitClipIndex)]);
        if (Animator* animator = AnimatorOf(*this))
            animator->ApplyOverrides();
    }
    // While a hit is still flagged, only the clip changes: the trigger is not fired again, yet the
    // index below still moves on.
    if (!_isWeaponHit.Value()) {
        SetHitAnimation(true, isFullBodyAnim);
        _isWeaponHit.SetValue(true);
    }
    ++_weaponHitClipIndex;
}

void CreatureAnimations::SetHitAnimation(bool active, bool isFullBodyAnim) {
    Animator* animator = AnimatorOf(*this);
    if (!animator)
        return;
    // The full-body hit is a bool that holds until it is lowered, so ending it needs the same flag
    // value as starting it. The other kind is a pair of triggers, one to start and one to cancel.
    if (isFullBodyAnim)
        animator->SetBool(WeaponHitFullBody, active);
    else
        animator->SetTrigger(active ? WeaponHit : WeaponHitCancel);
    // A step of zero time lets the animator react to the changed parameter within this call
    // without moving its clips forward.
    animator->Update(0.0f);
}

// The animator is changed before the flag falls, so an observer of IsWeaponHit finds the cancel
// already evaluated. Without cancelAnimation the animator is left untouched and only the
// bookkeeping is reset.
void CreatureAnimations::ClearWeaponHit(bool cancelAnimation, bool isFullBodyAnim) {
    if (cancelAnimation)
        SetHitAnimation(false, isFullBodyAnim);
    _weaponHitClipIndex = 0;
    _isWeaponHit.SetValue(false);
}

// Layer 0 keeps its weight because the loop starts at 1; with three layers, 1 and 2 are silenced
// so they can't cover the death pose. A repeated call doesn't set the trigger again but still
// returns the anchor.
Engine::Transform* CreatureAnimations::PlayDie() {
    if (Animator* animator = AnimatorOf(*this))
        for (int layer = 1; layer < animator->LayerCount(); ++layer)
            animator->SetLayerWeight(layer, 0.0f);
    ChangeState(Die, false);
    auto* provider = CreatureProvider();
    return provider ? provider->DeathAnchor() : nullptr;
}

Engine::Transform* CreatureAnimations::GetAnimatorAttackAnchor() const {
    auto* provider = CreatureProvider();
    return provider ? provider->AttackAnchor() : nullptr;
}

std::shared_ptr<Engine::AnimatorOverrideController> CreatureAnimations::SetAnimatorOverrideController() {
    if (_controller)
        return _controller;
    Animator* animator = AnimatorOf(*this);
    if (!animator || !animator->SharedController())
        return nullptr;
    // The new controller wraps the shared one, so replacements are made on this object and the
    // shared controller keeps its own clips.
    auto overrides = std::make_shared<Engine::AnimatorOverrideController>(animator->SharedController());
    animator->SetController(std::shared_ptr<const Engine::AnimatorOverrideController>(overrides));
    return overrides;
}

} // namespace Tarnvale::Gameplay::Interaction
