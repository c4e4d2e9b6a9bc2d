/*
 * Runs two ranged attacks on the shared weapon base. The gun only fills in the base's hooks: it
 * searches a sphere, cuts the result to a target count and plays a muzzle effect on a hit. The
 * throw replaces the attack loop with its own coroutine, which marks a landing area, waits for the
 * animation's release event, flies the projectile, waits for the impact event and then damages the
 * player if he is still there. Event counters link the animation to that coroutine, and a pause or
 * a stopped animation breaks the throw off at either wait.
 */
#include "game/combat/weapons/RangeWeaponAttack.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "game/core/ids/NamedIdCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/interaction/hits/RadialCastProvider.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "game/presentation/areas/CircleStrokeAreaView.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/world/IPlayerWorldObject.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
constexpr int kCircleSteps = 30;
}

// ---- the gun ----

const Engine::FieldList<RangeWeaponAttack>& RangeWeaponAttack::Fields() {
    static const Engine::FieldList<RangeWeaponAttack> fields = Engine::FieldList<RangeWeaponAttack>("RangeWeaponAttack")
                                                                   .Base(WeaponAttackBase::Fields())
                                                                   .Field("_attackAreaView", &RangeWeaponAttack::_attackAreaView)
                                                                   .Field("_muzzle", &RangeWeaponAttack::_muzzle)
                                                                   .Field("_hitMuzzleVfxId", &RangeWeaponAttack::_hitMuzzleVfxId)
                                                                   .Field("_maxTargetsCount", &RangeWeaponAttack::_maxTargetsCount);
    return fields;
}

// Copies the authored fields only. The effect service and the sphere search come from OnInit, and
// the popup owner from OnRun.
RangeWeaponAttack::RangeWeaponAttack(const RangeWeaponAttack& other)
    : WeaponAttackBase(other),
      _attackAreaView(other._attackAreaView),
      _muzzle(other._muzzle),
      _hitMuzzleVfxId(other._hitMuzzleVfxId),
      _maxTargetsCount(other._maxTargetsCount) {}

RangeWeaponAttack::RangeWeaponAttack() = default;
RangeWeaponAttack::~RangeWeaponAttack() = default;

void RangeWeaponAttack::OnInit() {
    WeaponAttackBase::OnInit();
    _vfxService = Flow()->TryResolve<Vfx::VfxService>();
    _sphereSearch = std::make_unique<Interaction::SphereCastProvider>(*Flow()->Resolve<Engine::PhysicsScene>());
}

// The owner is remembered here so that OnStop hides the popup on the same one.
void RangeWeaponAttack::OnRun() {
    WeaponAttackBase::OnRun();
    _popupOwner = Flow()->GetAgent();
    if (_popupOwner && _popupOwner->GetWeaponAttackTargetView())
        _popupOwner->GetWeaponAttackTargetView()->ShowHealthPopup(true);
}

void RangeWeaponAttack::OnStop() {
    // The owner the popup was shown for, even when the weapon has been handed on since.
    if (_popupOwner && _popupOwner->GetWeaponAttackTargetView())
        _popupOwner->GetWeaponAttackTargetView()->HideHealthPopup();
    // Cleared so that a second stop does not hide a popup this run no longer accounts for.
    _popupOwner = nullptr;
    WeaponAttackBase::OnStop();
}

glm::vec3 RangeWeaponAttack::GetAttackAnchorPosition(IWeaponAgent& agent) { return agent.RangeAttackAnchor()->Position(); }

// The area view is optional for the gun, unlike the throw, which refuses to start without one.
void RangeWeaponAttack::UpdateView(const WeaponUpgradeLevelConfig& config, IWeaponAgent& agent) {
    if (_attackAreaView)
        _attackAreaView->UpdateView(GetAttackAnchorPosition(agent), config.AttackRadius, kCircleSteps);
}

void RangeWeaponAttack::SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                                      std::vector<WeaponAttackTarget*>& found) {
    for (auto* target : _sphereSearch->CalcHits<WeaponAttackTarget>(GetAttackAnchorPosition(agent), config.AttackRadius,
                                                                     WeaponAttackTarget::Layer, true))
        found.push_back(target);
}

// Keeps the front of the list, so the order the search returns decides who is hit: with 5 found
// and a count of 2, the first two stay.
void RangeWeaponAttack::FilterSearchTargets(std::vector<WeaponAttackTarget*>& targets) {
    // A negative count becomes 0. Cast straight to size_t it would turn into a huge number and
    // nothing would be cut.
    const size_t keep = static_cast<size_t>(std::max(0, _maxTargetsCount));
    // Only ever shrinks: resizing upwards would pad the list with null targets.
    if (targets.size() > keep)
        targets.resize(keep);
}

void RangeWeaponAttack::OnHit() {
    if (_vfxService && _muzzle)
        _vfxService->PlayOnce(_hitMuzzleVfxId, *_muzzle);
}

// ---- the throw ----

const Engine::FieldList<RangeThrowingWeaponAttack>& RangeThrowingWeaponAttack::Fields() {
    static const Engine::FieldList<RangeThrowingWeaponAttack> fields =
        Engine::FieldList<RangeThrowingWeaponAttack>("RangeThrowingWeaponAttack")
            .Base(WeaponAttackBase::Fields())
            .Field("_attackAreaView", &RangeThrowingWeaponAttack::_attackAreaView)
            .Field("_throwingObject", &RangeThrowingWeaponAttack::_throwingObject)
            .Field("_flightDuration", &RangeThrowingWeaponAttack::_flightDuration)
            .Field("_endVfxId", &RangeThrowingWeaponAttack::_endVfxId)
            .Field("_endSoundId", &RangeThrowingWeaponAttack::_endSoundId);
    return fields;
}

// The copy shares the area view and the projectile with the original through plain pointers;
// services, search, tweens and subscriptions are not carried over.
RangeThrowingWeaponAttack::RangeThrowingWeaponAttack(const RangeThrowingWeaponAttack& other)
    : WeaponAttackBase(other),
      _attackAreaView(other._attackAreaView),
      _throwingObject(other._throwingObject),
      _flightDuration(other._flightDuration),
      _endVfxId(other._endVfxId),
      _endSoundId(other._endSoundId) {}

RangeThrowingWeaponAttack::RangeThrowingWeaponAttack() = default;

RangeThrowingWeaponAttack::~RangeThrowingWeaponAttack() {
    // The flight tweens end with the run's token and with the projectile: the tween manager may
    // be gone by now.
    if (_disposable)
        _disposable->Dispose();
}

// The view is checked up front because the rest of the class uses it without a null test. The
// projectile, the effects and the sounds are optional and tested at each use.
void RangeThrowingWeaponAttack::OnInit() {
    WeaponAttackBase::OnInit();
    if (!_attackAreaView)
        throw Engine::InvalidOperationException("The thrown weapon '" + Flow()->ObjectName() + "' has no landing-area view.");
    _vfxService = Flow()->TryResolve<Vfx::VfxService>();
    _sounds = Flow()->TryResolve<Audio::SoundService>();
    _radialSearch = std::make_unique<Interaction::RadialCastProvider>(*Flow()->Resolve<Engine::PhysicsScene>());
    _hits.reserve(kTargetsCapacity);
    // The projectile stays hidden until a release event.
    if (_throwingObject)
        _throwingObject->GetGameObject()->SetActive(false);
}

void RangeThrowingWeaponAttack::OnRun() {
    WeaponAttackBase::OnRun();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // Hides the area after a throw that reached its impact; one broken off earlier sends no end
    // event, and BreakOff hides the area instead.
    _disposable->Add(OnEndAttackAsObservable().Subscribe([this](const Engine::Unit&) { _attackAreaView->SetActive(false); }));
}

void RangeThrowingWeaponAttack::OnClear() {
    // The member is null before Dispose runs, so the destructor does not dispose the same bag
    // again.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

glm::vec3 RangeThrowingWeaponAttack::GetAttackAnchorPosition(IWeaponAgent& agent) { return agent.AttackAnchor()->Position(); }

// Uses SearchRadius, the distance at which a throw may start. AttackRadius is kept for the size of
// the landing area and the damage at impact.
void RangeThrowingWeaponAttack::SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                                              std::vector<WeaponAttackTarget*>& found) {
    const Engine::Transform* anchor = agent.AttackAnchor();
    for (auto* target : _radialSearch->CalcHits<WeaponAttackTarget>(anchor->Position(), anchor->Forward(), config.SearchRadius,
                                                                     config.AttackAngle, WeaponAttackTarget::Layer, false))
        found.push_back(target);
}

void RangeThrowingWeaponAttack::DamageRadiusWork(const glm::vec3& position, const WeaponUpgradeLevelConfig& config) {
    // Keeps the view at its own height and moves it only over the ground: for a position of (4, 1,
    // 7) and a view at height 0.1 it lands at (4, 0.1, 7).
    const float height = _attackAreaView->GetTransform()->Position().y;
    _attackAreaView->UpdateView(glm::vec3(position.x, height, position.z), glm::vec3(0.0f), config.AttackRadius, config.AttackAngle);
    _attackAreaView->SetActive(true);
}

// Shares the `_hits` buffer with the impact search, which clears it again, so the result is handed
// back as a target and not as a place in the list.
WeaponAttackTarget* RangeThrowingWeaponAttack::FindPlayerTarget(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config) {
    _hits.clear();
    SearchTargets(agent, config, _hits);
    // Other targets in the sector are passed over; only one whose flow is a player flow can be
    // aimed at.
    for (WeaponAttackTarget* target : _hits)
        if (target && dynamic_cast<const World::IPlayerFlow*>(target->GetFlow()))
            return target;
    return nullptr;
}

bool RangeThrowingWeaponAttack::IsHitAnimationPlaying(IWeaponAgent& agent) const {
    World::WorldObjectFlow* flow = agent.GetFlow();
    auto* view = flow ? flow->Get<EnemyView>() : nullptr;
    // An owner without creature animations cannot say: only its events and a pause end the wait.
    return !view || !view->Animations() || view->Animations()->IsWeaponHit().Value();
}

// `events` is a reference and must name the live counter, since the loop rereads it every frame;
// `seen` is the count from before the animation began. With `seen` at 3, a counter of 4 ends the
// wait with true.
Engine::Task<bool> RangeThrowingWeaponAttack::WaitEventAsync(const int& events, int seen, IWeaponAgent& agent,
                                                             Engine::CancellationToken ct) {
    // The counter is tested before the break-off conditions, so an event that arrived in the same
    // frame as a pause or the animation's end still counts.
    while (events == seen) {
        if (IsAttackPaused() || !IsHitAnimationPlaying(agent))
            co_return false;
        co_await Engine::NextFrame(ct);
    }
    co_return true;
}

// Returns the scene to its state before the throw. The tweens are killed first so that nothing
// goes on moving the hidden projectile. The attacking flag needs no reset, as this loop raises it
// only after both waits have succeeded.
void RangeThrowingWeaponAttack::BreakOff(IWeaponAgent& agent) {
    _jump.Kill();
    _spin.Kill();
    if (_throwingObject)
        _throwingObject->GetGameObject()->SetActive(false);
    _attackAreaView->SetActive(false);
    agent.ClearWeaponHit();
}

// One pass is one throw. Each early exit either waits a frame itself or leads to a pass that does,
// because a loop that never yields would hang the game.
Engine::Task<> RangeThrowingWeaponAttack::RunAttackAsync(Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested()) {
        IWeaponAgent* agent = Flow()->GetAgent();
        if (!agent) {
            co_await Engine::NextFrame(ct);
            continue;
        }
        // With nobody to hit, the owner's hit state is dropped, and a frame later the pause is
        // cleared too, so an old pause does not hold back the next target.
        if (!AnyHittable()) {
            agent->ClearWeaponHit();
            OnClearHit();
            co_await Engine::NextFrame(ct);
            ClearAttackPaused();
            continue;
        }
        if ((!AttackWhileMoving() && agent->IsMoving()) || IsAttackPaused()) {
            co_await Engine::NextFrame(ct);
            continue;
        }
        // The release and impact counts are read before the animation starts: an event raised by
        // PlayWeaponHit itself still counts.
        const int releases = HitEvents();
        const int impacts = HitEndEvents();
        agent->PlayWeaponHit(Targets(), Flow()->Config().RotationSpeed, RotateToTarget());
        EmitStartAttack();
        // A listener of the start event may have paused the attack. The next pass then waits in
        // the check above.
        if (IsAttackPaused())
            continue;
        const WeaponUpgradeLevelConfig* config = Flow()->UpgradeConfigProp().Value();
        // The base may hold hittable targets while no player stands in the search sector; then no
        // area is marked and the loop tries again next frame.
        WeaponAttackTarget* aim = config ? FindPlayerTarget(*agent, *config) : nullptr;
        if (!aim) {
            co_await Engine::NextFrame(ct);
            continue;
        }
        // The aim is fixed here for the whole throw, so the player can escape by leaving the area
        // before impact. The point lies kAimDrop below the target: a height of 1.5 becomes 1.0.
        const glm::vec3 targetPosition = aim->GetTransform()->Position() - glm::vec3(0.0f, kAimDrop, 0.0f);
        World::WorldObjectFlow* owner = agent->GetFlow();
        if (auto* motion = owner ? owner->Get<CreatureMotion>() : nullptr)
            motion->RotateTowards(targetPosition - agent->Transform()->Position());
        EnemyView* view = owner ? owner->Get<EnemyView>() : nullptr;
        CreatureAnimations* animations = view ? view->Animations() : nullptr;
        DamageRadiusWork(targetPosition, *config);

        // Nothing flies until the counter passes the value read before the animation started.
        if (!co_await WaitEventAsync(HitEvents(), releases, *agent, ct)) {
            BreakOff(*agent);
            continue;
        }
        Engine::Transform* start = animations ? animations->GetAnimatorAttackAnchor() : nullptr;
        // The flight ends at the marked area, which has the aim's ground position but the view's
        // own height.
        const glm::vec3 endPosition = _attackAreaView->GetTransform()->Position();
        if (_throwingObject) {
            _throwingObject->GetGameObject()->SetActive(true);
            // Without an animator anchor the projectile starts from wherever it was left.
            if (start)
                _throwingObject->SetPositionAndRotation(start->Position(), start->Rotation());
            // Tweens from an earlier throw may still be running, and two of them would fight over
            // the same transform.
            _jump.Kill();
            _spin.Kill();
            // The link ties the tween to the projectile's life and the token ties it to the run,
            // so neither can outlast what it moves.
            _jump = Engine::Tweens::Jump(_throwingObject, endPosition, kJumpPower, 1, _flightDuration)
                        .SetEase(Engine::Ease::Linear)
                        .SetTarget(Flow()->GetGameObject())
                        .SetLink(_throwingObject->GetGameObject())
                        .WithCancellation(ct);
            const glm::vec3 euler = start ? start->LocalEulerAngles() * 180.0f : glm::vec3(0.0f);
            _spin = Engine::Tweens::Rotate(_throwingObject, euler, _flightDuration, Engine::RotateMode::Fast)
                        .SetEase(Engine::Ease::Linear)
                        .SetTarget(Flow()->GetGameObject())
                        .SetLink(_throwingObject->GetGameObject())
                        .WithCancellation(ct);
        }

        // The impact event, not the end of the flight tween, decides when damage falls, so
        // _flightDuration should match the time between the two animation events.
        if (!co_await WaitEventAsync(HitEndEvents(), impacts, *agent, ct)) {
            BreakOff(*agent);
            continue;
        }
        SetAttacking(true);
        _hits.clear();
        // Searches afresh round the fixed aim instead of reusing the target found at the start:
        // damage depends on who stands there now.
        for (auto* target : _radialSearch->CalcHits<WeaponAttackTarget>(targetPosition, glm::vec3(0.0f), config->AttackRadius,
                                                                         config->AttackAngle, WeaponAttackTarget::Layer, false))
            _hits.push_back(target);
        // The player must still be hittable, and other creatures caught in the area take no
        // damage.
        for (WeaponAttackTarget* target : _hits)
            if (target->CanHit() && dynamic_cast<const World::IPlayerFlow*>(target->GetFlow()))
                target->Hit(*Flow(), 0, true, GetDamageMultiplier(), endPosition);
        if (_throwingObject)
            _throwingObject->GetGameObject()->SetActive(false);
        if (_vfxService)
            _vfxService->PlayOnce(_endVfxId, endPosition, glm::quat(1, 0, 0, 0));
        if (_sounds)
            _sounds->RequestSoundPlay(_endSoundId);
        // Sent while the attacking flag is still up; the subscription made in OnRun hides the
        // landing area on it.
        EmitEndAttack();
        SetAttacking(false);
        // The rest follows a completed throw only. A broken-off one returns to the top of the loop
        // without it.
        co_await Engine::Delay(kCooldown, ct);
    }
}

} // namespace Tarnvale::Gameplay::Combat
