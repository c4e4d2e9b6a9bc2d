/*
 * Runs a weapon's attack cycle as two coroutines that share _targets. The search loop empties and
 * refills that list after each frame wait, and the attack loop reads it to decide whether to start
 * and whom to damage. Animation events from the owner reach the attack loop only as counters,
 * which it compares with a value noted before waiting. OnInit must come before OnRun, because both
 * loops use _flow and the wall raycaster; OnStop cancels them and drops the subscriptions.
 */
#include "game/combat/weapons/WeaponAttackBase.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Awaiters.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/core/ids/NamedIdCodec.h"
#include "game/interaction/hits/RaycastProvider.h"
#include "game/presentation/audio/SoundService.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
constexpr float kWallsDistance = 100;

// A vector no longer than 1e-5 gives zero instead of a division by almost nothing, which could
// yield infinities or NaN. For example (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
glm::vec3 DirectionOf(const glm::vec3& d) {
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 1e-5f ? d / length : glm::vec3(0);
}
} // namespace

const Engine::FieldList<WeaponAttackBase::SoundInfo>& WeaponAttackBase::SoundInfo::Fields() {
    static const Engine::FieldList<SoundInfo> fields = Engine::FieldList<SoundInfo>("WeaponAttackBase.SoundInfo")
                                                           .Field("HitTargetType", &SoundInfo::HitTargetType)
                                                           .Field("HitSoundId", &SoundInfo::HitSoundId);
    return fields;
}

// The list is built on the first call and shared by later ones. Field names are strings separate
// from the members: HitVfxWorldObjectId and FullBodyAnim carry no underscore, so renaming a member
// does not rename its field.
const Engine::FieldList<WeaponAttackBase>& WeaponAttackBase::Fields() {
    static const Engine::FieldList<WeaponAttackBase> fields =
        Engine::FieldList<WeaponAttackBase>("WeaponAttackBase")
            .Field("_weaponTypeId", &WeaponAttackBase::_weaponTypeId)
            .Field("_hitVfxId", &WeaponAttackBase::_hitVfxId)
            .Field("HitVfxWorldObjectId", &WeaponAttackBase::_hitVfxWorldObjectId)
            .Field("_attackSoundsInfo", &WeaponAttackBase::_attackSoundsInfo)
            .Field("_hitSoundsInfo", &WeaponAttackBase::_hitSoundsInfo)
            .Field("_rotateToTarget", &WeaponAttackBase::_rotateToTarget)
            .Field("_attackWhileMoving", &WeaponAttackBase::_attackWhileMoving)
            .Field("_hitsCount", &WeaponAttackBase::_hitsCount)
            .Field("FullBodyAnim", &WeaponAttackBase::_fullBodyAnim);
    return fields;
}

WeaponAttackBase::WeaponAttackBase() {
    _targets.reserve(kTargetsCapacity);
    _found.reserve(kTargetsCapacity);
}

// Copies authored settings only. Targets, counters, subscriptions, the pause flag and the
// cancellation source start fresh, so a copy of a running weapon is itself idle until its own
// OnInit and OnRun.
WeaponAttackBase::WeaponAttackBase(const WeaponAttackBase& other)
    : World::WorldObjectComponentBase(other),
      _weaponTypeId(other._weaponTypeId),
      _hitVfxId(other._hitVfxId),
      _hitVfxWorldObjectId(other._hitVfxWorldObjectId),
      _attackSoundsInfo(other._attackSoundsInfo),
      _hitSoundsInfo(other._hitSoundsInfo),
      _rotateToTarget(other._rotateToTarget),
      _attackWhileMoving(other._attackWhileMoving),
      _hitsCount(other._hitsCount),
      _fullBodyAnim(other._fullBodyAnim) {
    _targets.reserve(kTargetsCapacity);
    _found.reserve(kTargetsCapacity);
}

// Covers an object destroyed without OnStop: the loops use this object, so they are told to cancel
// first. After OnStop the source is already null and nothing happens here.
WeaponAttackBase::~WeaponAttackBase() {
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
    }
}

const World::WorldObjectId* WeaponAttackBase::WeaponTypeId() const {
    return _weaponTypeId ? _weaponTypeId->Id().get() : nullptr;
}

// The result points into _hitSoundsInfo, so it must not be kept across a SetSounds call, which
// replaces that list.
const Audio::SoundId* WeaponAttackBase::GetHitSoundByType(WeaponAttackTargetType type) const {
    for (const SoundInfo& info : _hitSoundsInfo)
        if (info.HitTargetType == type)
            return &info.HitSoundId;
    return nullptr;
}

void WeaponAttackBase::OnInit() {
    _flow = GetFlow<WeaponFlow>();
    const int walls = Engine::Layers::NameToLayer("Walls");
    // NameToLayer's result is tested before the shift, since shifting by a negative number is
    // undefined. Layer 8 would give the mask 1 << 8 = 256; a negative result gives 0, which
    // selects no layer.
    _walls = std::make_unique<Interaction::RaycastProvider>(*_flow->Resolve<Engine::PhysicsScene>(), kWallsDistance,
                                                            walls >= 0 ? (1u << walls) : 0u);
    _sounds = _flow->TryResolve<Audio::SoundService>();
    _found.reserve(kTargetsCapacity);
}

// The order matters: the token must exist before the loops take it, and the counters are reset and
// subscribed before the attack loop can compare them. The events counted are those of the agent
// held at this moment.
void WeaponAttackBase::OnRun() {
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    _hitEvents = 0;
    _hitEndEvents = 0;
    // Counted from here, so a hit wait needs no subscription of its own.
    if (auto* agent = _flow->GetAgent()) {
        _disposables->Add(agent->OnWeaponHitAsObservable().Subscribe([this](const Engine::Unit&) { ++_hitEvents; }));
        _disposables->Add(agent->OnWeaponHitEndAsObservable().Subscribe([this](const Engine::Unit&) { ++_hitEndEvents; }));
    }
    RunSearchAsync(_cts->Token()).Forget();
    RunAttackAsync(_cts->Token()).Forget();
}

// Cancels the loops, then ends the subscriptions, whose callbacks capture this object. The targets
// are borrowed pointers, so they are not kept past the run.
void WeaponAttackBase::OnStop() {
    if (_cts) {
        _cts->Cancel();
        _cts->Dispose();
        _cts.reset();
    }
    if (_disposables)
        _disposables->Dispose();
    _disposables.reset();
    _targets.clear();
}

Engine::Task<> WeaponAttackBase::RunSearchAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        // The wait comes first, so the first search happens a frame after the start and the attack
        // loop finds an empty list until then.
        co_await Engine::NextFrame(ct);
        SearchPass();
    }
}

void WeaponAttackBase::SearchPass() {
    auto* agent = _flow->GetAgent();
    const auto* config = _flow->UpgradeConfigProp().Value();
    // Cleared before the early returns, so a weapon without an owner or level record, or one held
    // back by movement, offers no old targets to the attack loop.
    _targets.clear();
    if (!agent || !config)
        return;
    // Updated before the movement test, so the view still follows the current level record while
    // the owner walks.
    UpdateView(*config, *agent);
    if (!_attackWhileMoving && agent->IsMoving())
        return;
    const glm::vec3 anchor = GetAttackAnchorPosition(*agent);
    _found.clear();
    SearchTargets(*agent, *config, _found);
    const auto* type = WeaponTypeId();
    // The wall test stands last, so a ray is cast only for candidates that passed the other
    // checks. The owner's own target is left out here, and null entries stop here too, which lets
    // later code use _targets without null checks.
    for (auto* target : _found)
        if (target && target != agent->SelfAttackTarget() && target->AcceptsWeaponType(type) && target->CanHit() &&
            IsInSight(*target, anchor))
            _targets.push_back(target);
    FilterSearchTargets(_targets);
}

// Compares the distance to the first wall hit with the distance to the target. With the target 6
// away, a wall hit at 4 blocks it and one at 8 does not; equal distances count as blocked.
bool WeaponAttackBase::IsInSight(WeaponAttackTarget& target, const glm::vec3& anchor) {
    const glm::vec3 d = target.GetTransform()->Position() - anchor;
    const auto& hits = _walls->CalcHits(anchor, DirectionOf(d));
    if (hits.empty())
        return true;
    const glm::vec3 wall = hits.front().point - anchor;
    return std::sqrt(wall.x * wall.x + wall.y * wall.y + wall.z * wall.z) > std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool WeaponAttackBase::AnyHittable() const {
    return std::any_of(_targets.begin(), _targets.end(), [](const WeaponAttackTarget* t) { return t->CanHit(); });
}

// Each turn of the loop either waits a frame and hides the view, or plays one whole attack: start,
// _hitsCount hit events, then the end event. The view is hidden only on idle turns, so it stays
// visible between attacks that follow each other directly.
Engine::Task<> WeaponAttackBase::RunAttackAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        auto* agent = _flow->GetAgent();
        if (!agent) {
            co_await Engine::NextFrame(ct);
            _flow->SetActive(false);
            continue;
        }
        // Targets are asked again here because they may have stopped being hittable since the
        // search. An empty list counts as none.
        if (!AnyHittable()) {
            agent->ClearWeaponHit();
            OnClearHit();
            co_await Engine::NextFrame(ct);
            _isAttackPaused = false;
            _flow->SetActive(false);
            continue;
        }
        if ((!_attackWhileMoving && agent->IsMoving()) || _isAttackPaused) {
            co_await Engine::NextFrame(ct);
            _flow->SetActive(false);
            continue;
        }

        agent->PlayWeaponHit(_targets, _flow->Config().RotationSpeed, _rotateToTarget);
        if (_sounds && !_attackSoundsInfo.IsEmpty())
            _sounds->RequestSoundPlay(_attackSoundsInfo);
        _onStartAttack.OnNext(Engine::Unit{});
        for (int i = 0; i < _hitsCount; ++i) {
            _flow->SetActive(true);
            // Noted anew for each hit, so only events after this line count. If the counter goes
            // from 4 to 6 before the next check, the wait ends and one hit is dealt, not two.
            const int seen = _hitEvents;
            while (_hitEvents == seen && !_isAttackPaused)
                co_await Engine::NextFrame(ct);
            // An unchanged counter means the pause ended the wait. If a hit event and a pause
            // arrive together, the event wins and the hit is still dealt.
            if (_hitEvents == seen) {
                agent->ClearWeaponHit();
                break;
            }
            // Set at the first hit event rather than when the animation starts, so IsAttacking
            // stays false during the wind-up.
            _isAttacking = true;
            OnHit();
            // A hit may kill a target or pay rewards: walk a stable snapshot of this pass's list.
            for (size_t t = 0; t < _targets.size(); ++t) {
                auto* target = _targets[t];
                // Checked again for each hit, as an earlier hit of this attack may have finished
                // the target. The walk has no co_await, so the search loop cannot refill the list
                // in the middle of it.
                if (!target->CanHit())
                    continue;
                target->Hit(*_flow, i, true, GetDamageMultiplier(), glm::vec3(0));
                OnHit(target->Config(), target->GetTransform());
            }
        }
        if (_isAttackPaused)
            continue;
        const int seenEnd = _hitEndEvents;
        while (_hitEndEvents == seenEnd && !_isAttackPaused)
            co_await Engine::NextFrame(ct);
        // Kept before the subscribers run and the next frame passes, since the counter may move on
        // by then. False means a pause cut the wait short, and the owner's hit is then cleared
        // explicitly.
        const bool ended = _hitEndEvents != seenEnd;
        _onEndAttack.OnNext(Engine::Unit{});
        _isAttacking = false;
        co_await Engine::NextFrame(ct);
        if (!ended)
            agent->ClearWeaponHit();
    }
}

} // namespace Tarnvale::Gameplay::Combat
