/*
 * Runs an enemy's pursuit of the player as two loops that share _player. The search loop, started
 * by Execute, sets or clears _player by distance; each change goes through the subscription to
 * OnPlayerChanged, which cancels the old follow loop and, for a new target, makes the weapon and
 * starts following. The follow loop steers the walk each frame and stops when the target is gone
 * or the enemy is dying. OnInit must come before Execute, since both loops use the services it
 * resolves, and ClearWork undoes everything at death or on clearing.
 */
#include "game/combat/enemies/EnemyWork.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/async/Awaiters.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Transform.h"
#include "game/combat/creatures/CreatureMotion.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemyView.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/combat/health/Die.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/RangeWeaponAttack.h"
#include "game/combat/weapons/WeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/player/PlayerFlow.h"
#include "game/presentation/areas/RadialAreaView.h"
#include "game/world/IKnockback.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

using Player::PlayerFlow;
using Utils::CancellationTokenSourceExtension::CancelThenDispose;

namespace {
// Below this distance two enemies count as standing on one spot, and no direction is derived by
// dividing by it.
constexpr float kSameSpot = 0.00001f;
// No real position equals this, so the first pass of the follow loop finds its destination changed
// and starts a walk.
constexpr float kNoDestination = -std::numeric_limits<float>::infinity();
} // namespace

const Engine::FieldList<EnemyWork>& EnemyWork::Fields() {
    static const Engine::FieldList<EnemyWork> fields = Engine::FieldList<EnemyWork>("EnemyWork")
                                                           .Field("_weaponId", &EnemyWork::_weaponId)
                                                           .Field("_searchAreaView", &EnemyWork::_searchAreaView)
                                                           .Field("_weaponAttackTargetView", &EnemyWork::_weaponAttackTargetView)
                                                           .Field("_attackAnchor", &EnemyWork::_attackAnchor)
                                                           .Field("_rangeAttackAnchor", &EnemyWork::_rangeAttackAnchor)
                                                           .Field("_useSpawnPointRotation", &EnemyWork::_useSpawnPointRotation);
    return fields;
}

// Takes over the authored fields only. Weapon, target, subscriptions and token source stay at
// their defaults, so a copy starts idle and shares no running work with its source.
EnemyWork::EnemyWork(const EnemyWork& other)
    : EnemyWorkBase(other),
      _weaponId(other._weaponId),
      _searchAreaView(other._searchAreaView),
      _weaponAttackTargetView(other._weaponAttackTargetView),
      _attackAnchor(other._attackAnchor),
      _rangeAttackAnchor(other._rangeAttackAnchor),
      _useSpawnPointRotation(other._useSpawnPointRotation) {}

EnemyWork::~EnemyWork() {
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
    if (_disposable)
        _disposable->Dispose();
}

void EnemyWork::OnInit() {
    EnemyWorkBase::OnInit();
    _world = Flow()->Resolve<World::WorldObjectsService>();
    _weaponsFactory = Flow()->Resolve<WeaponsFactory>();
    _navMesh = Flow()->TryResolve<Engine::NavMeshWorld>();
    _selfAttackTarget = Flow()->Get<WeaponAttackTarget>();
    _weaponAttackTargetConfig =
        Core::ConfigsServiceExtension::Get<WeaponAttackTargetConfig>(*Flow()->Resolve<Core::IConfigsService>(), Flow()->ConfigId());
    // A lock belongs to one life: a pooled enemy spawning again searches as a fresh one.
    _lockedPlayerTarget = false;
    _searchPlayer = nullptr;
    _searchAgent = nullptr;
    // The highest value serves as a version not seen yet, so that the first FindPlayer scans the
    // registry instead of trusting the empty cache.
    _searchVersion = ~std::uint64_t{0};
    if (_searchAreaView)
        _searchAreaView->Init(*Flow());
}

void EnemyWork::OnClear() { ClearWork(); }

// An enemy without a Die component can always execute; with one, it can until dying begins.
bool EnemyWork::CanExecute() { return !GetDie() || !GetDie()->IsDying(); }

Engine::Task<> EnemyWork::Execute(Engine::CancellationToken ct) {
    _isReady = true;
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The list is taken once. Enemies spawned later are not in it, and those that have left the
    // registry are skipped by the follow loop.
    _enemies.clear();
    for (World::WorldObjectFlow* object : _world->GetObjects())
        if (auto* enemy = dynamic_cast<EnemyFlow*>(object); enemy && enemy != Flow())
            _enemies.push_back(enemy);
    _disposable->Add(_player.Subscribe([this](PlayerFlow* player) { OnPlayerChanged(player); }));
    // The search is not awaited: it runs beside the wait below and ends with `ct`, while the
    // follow loop has its own token in _cts, so losing a target stops the following but not the
    // search.
    RunSearchAsync(ct).Forget();
    co_await Engine::WaitUntil([this] { return !CanExecute(); }, ct);
    Motion()->StopMoveToTarget();
    ClearWork();
}

void EnemyWork::OnPlayerChanged(PlayerFlow* player) {
    // The source is moved out of the member before it is cancelled, so code that runs during the
    // cancellation finds _cts already empty.
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    // Weapon and follow loop start together, so an enemy without a weapon id may have a target and
    // be counted by the player, yet it does not follow him.
    if (player && !_weapon && _weaponId && _weaponId->Id()) {
        _weapon = _weaponsFactory->Create(*_weaponId->Id(), this, _weaponAttackTargetConfig.WeaponLevel);
        FollowTargetAsync(_cts->Token()).Forget();
    }
}

// Runs both when the execution ends and on OnClear. A second call does no harm, since each step
// first checks that there is something to release.
void EnemyWork::ClearWork() {
    DropWeapon();
    if (auto cts = std::move(_cts))
        CancelThenDispose(cts);
    // The subscription goes before the target is cleared. Otherwise SetPlayer(nullptr) would reach
    // OnPlayerChanged, which would make a new token source after the cleanup; this way it only
    // lowers the player's count.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    SetPlayer(nullptr);
}

void EnemyWork::DropWeapon() {
    if (!_weapon)
        return;
    ClearWeaponHit();
    // The member is emptied first, so Weapon() already returns null while the factory destroys the
    // weapon.
    WeaponFlow* weapon = std::exchange(_weapon, nullptr);
    _weaponsFactory->Destroy(*weapon);
}

void EnemyWork::SetPlayer(PlayerFlow* player) {
    PlayerFlow* current = _player.Value();
    // The count moves only between no target and a target: null to a player adds 1, the same
    // player again adds nothing, and back to null takes 1 off. Writing _player elsewhere would put
    // the count out of step.
    if (!current && player)
        player->EnemiesCount().SetValue(player->EnemiesCount().Value() + 1);
    else if (current && !player)
        current->EnemiesCount().SetValue(current->EnemiesCount().Value() - 1);
    _player.SetValue(player);
}

void EnemyWork::SetPlayerTarget(PlayerFlow* player) {
    if (player) {
        SetPlayer(player);
        _lockedPlayerTarget = true;
    } else {
        _lockedPlayerTarget = false;
    }
}

void EnemyWork::SetSpawnPoint(Engine::Transform* point) { Flow()->SetSpawnPoint(point); }

std::pair<RangeWeaponAttack*, float> EnemyWork::GetWeaponRange(const WeaponAgent* weaponAgent) {
    if (!weaponAgent || !weaponAgent->Weapon())
        return {nullptr, 0.0f};
    WeaponFlow* weapon = weaponAgent->Weapon();
    auto* range = weapon->Get<RangeWeaponAttack>();
    const auto* record = weapon->UpgradeConfigProp().Value();
    // A ranged weapon without a current upgrade record counts as no ranged weapon, because the
    // radius comes from that record.
    if (!range || !record)
        return {nullptr, 0.0f};
    return {range, record->AttackRadius};
}

PlayerFlow* EnemyWork::FindPlayer(const WeaponAgent*& agent) {
    // Both pointers are dropped on a registry change before the scan, so a player who has left is
    // not handed out again. The first player carrying a WeaponAgent wins; one without it is passed
    // over.
    if (_searchVersion != _world->ObjectsVersion()) {
        _searchVersion = _world->ObjectsVersion();
        _searchPlayer = nullptr;
        _searchAgent = nullptr;
        for (World::WorldObjectFlow* object : _world->GetObjects())
            if (auto* player = dynamic_cast<PlayerFlow*>(object))
                if (auto* carrier = player->Get<WeaponAgent>()) {
                    _searchPlayer = player;
                    _searchAgent = carrier;
                    break;
                }
    }
    agent = _searchAgent;
    return _searchPlayer;
}

Engine::Task<> EnemyWork::RunSearchAsync(Engine::CancellationToken ct) {
    const WeaponAgent* agent = nullptr;
    co_await Engine::WaitUntil([this, &agent] { return FindPlayer(agent) != nullptr; }, ct);
    while (!ct.IsCancellationRequested()) {
        // Asked again each frame, because the player may leave the registry or be replaced after
        // the first wait; with none present the pass is skipped and the loop goes on.
        PlayerFlow* player = FindPlayer(agent);
        // A dying enemy takes nobody on: its target was released for good.
        if (player && !_lockedPlayerTarget && !IsPaused() && CanExecute())
            SearchPass(*player, agent);
        co_await Engine::NextFrame(ct);
    }
}

void EnemyWork::SearchPass(PlayerFlow& player, const WeaponAgent* agent) {
    const EnemyConfig& config = Flow()->Config();
    glm::vec3 origin = Flow()->GetTransform()->Position();
    // Unless the circle is set to move with the enemy, it stays centred on the spawn point in x
    // and z; the height is still the enemy's own.
    if (!config.SearchRadiusMove && Flow()->SpawnPoint()) {
        const glm::vec3 home = Flow()->SpawnPoint()->Position();
        origin = {home.x, origin.y, home.z};
    }
    float radius = config.SearchRadius;
    // Firing gives the player away from farther off. With a SearchRadius of 6 and an AttackRadius
    // of 10 the circle grows to 10 while he attacks, and he is noticed up to 10.2, the safe radius
    // included.
    if (const auto [range, attackRadius] = GetWeaponRange(agent); range && range->IsAttacking())
        radius = std::max(radius, attackRadius);
    if (_searchAreaView)
        _searchAreaView->UpdateView(origin, radius);
    const glm::vec3 at = player.GetTransform()->Position();
    const glm::vec3 d = glm::vec3(at.x, 0.0f, at.z) - origin;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (distance <= radius + ENEMY_SAFE_RADIUS) {
        if (_player.Value() != &player)
            SetPlayer(&player);
    } else if (_player.Value() && !_lockedPlayerTarget && Motion()->GetRemainDistance() > config.FollowRadius) {
        // Being outside the circle is not enough: the walk left to him must also exceed
        // FollowRadius, so with 12 a remainder of 11.9 keeps the target. The target is cleared
        // before the walk home begins, since that cancels the follow loop, which could otherwise
        // steer the enemy back.
        SetPlayer(nullptr);
        if (_weapon) {
            DropWeapon();
            MoveToSpawnPoint();
        }
    }
}

void EnemyWork::MoveToSpawnPoint() {
    Engine::Transform* home = Flow()->SpawnPoint();
    if (!home)
        return;
    // Both walks pass no enemy list, so the way home is not kept clear of others. Only the first
    // ends with a turn to the spawn point's forward direction.
    if (_useSpawnPointRotation)
        MoveToTargetAsync(home->Position(), home->Forward(), nullptr, 0.0f, nullptr).Forget();
    else
        MoveToTargetAsync(home->Position(), nullptr, 0.0f).Forget();
}

// Each frame it settles an arrived walk, waits while something holds the enemy, picks a goal (a
// free spot if another enemy is too close, else the player), and starts or re-aims a walk only
// when that goal changed.
Engine::Task<> EnemyWork::FollowTargetAsync(Engine::CancellationToken ct) {
    glm::vec3 destination(kNoDestination);
    bool isReached = false;
    bool steppingAside = false;
    _followMove = 0;
    CreatureAnimations* animations = View() ? View()->Animations() : nullptr;
    World::IKnockback* knockback = nullptr;
    Flow()->TryGet(knockback);
    while (true) {
        PlayerFlow* player = _player.Value();
        if (!player || !CanExecute())
            co_return;
        if (FinishWalk(_followMove))
            _followMove = 0;
        // A step aside is walked to its end before the player is followed again.
        if (steppingAside && _followMove != 0 && Motion()->MoveInFlight() == _followMove) {
            co_await Engine::NextFrame(ct);
            continue;
        }
        steppingAside = false;
        // Knockback, the attack animation and a pause only skip the steering. The destination is
        // kept, so if the player has not moved meanwhile, no new walk is issued afterwards.
        if ((knockback && knockback->IsRunning()) || (animations && animations->IsWeaponHit().Value()) || IsPaused()) {
            co_await Engine::NextFrame(ct);
            continue;
        }
        const glm::vec3 own = Flow()->GetTransform()->Position();
        glm::vec3 position = player->GetTransform()->Position();
        bool avoiding = false;
        // The first enemy that is too close and yields a point on the mesh decides the step; the
        // rest are not looked at. If none does, the goal stays the player.
        for (EnemyFlow* other : _enemies) {
            const glm::vec3 fromOther = own - other->FramePosition();
            const float squared = glm::dot(fromOther, fromOther);
            // A despawned enemy waits in its pool: it is nobody to keep clear of.
            if (squared >= ENEMY_SAFE_DISTANCE * ENEMY_SAFE_DISTANCE || !_world->Contains(*other))
                continue;
            const float distance = std::sqrt(squared);
            // With the other enemy 3 to the right, 9 is below 16, `away` points left and the
            // candidate lies 4 to the left, shifted by up to 2 at random. On the same spot `away`
            // is zero and the random shift alone parts the two.
            const glm::vec3 away = distance <= kSameSpot ? glm::vec3(0.0f) : fromOther / distance;
            const glm::vec3 candidate =
                own + away * ENEMY_SAFE_DISTANCE + Utils::Random::EngineRandom::InsideUnitSphere() * ENEMY_AVOID_RANGE;
            Engine::NavMeshHit hit;
            if (_navMesh && _navMesh->SamplePosition(candidate, ENEMY_SAFE_DISTANCE, Engine::NavMeshAreas::AllAreas, hit)) {
                position = hit.position;
                avoiding = true;
                break;
            }
        }
        const glm::vec3 direction = position - own;
        // The exact comparison is intended to catch any movement: a player standing still gives
        // the same position, and the walk in flight is left alone.
        if (position.x != destination.x || position.y != destination.y || position.z != destination.z) {
            if (avoiding) {
                _followMove = Walk(position, direction, &_enemies, ENEMY_SAFE_DISTANCE);
                // Walk returns 0 when the enemy is already at the spot; then there is no step to
                // wait for.
                steppingAside = _followMove != 0;
            } else {
                FollowMove(position, direction);
            }
            destination = position;
            isReached = false;
        }
        const float remain = Motion()->GetRemainDistance();
        // Stops once per destination: with a stoppage distance of 2, a remainder of 1.9 ends the
        // walk and sets isReached, which is lifted only when the goal changes. Steps aside are
        // exempt, since they are to be walked to their end.
        if (!steppingAside && remain > 0 && !isReached && remain <= Flow()->Config().FollowStoppageDistance) {
            StopMoveToTarget(direction, true);
            isReached = true;
        }
        co_await Engine::NextFrame(ct);
    }
}

void EnemyWork::FollowMove(glm::vec3 position, glm::vec3 direction) {
    // Re-aiming the walk in flight spares a new move every frame the player walks.
    if (_followMove != 0 && Motion()->Retarget(_followMove, position, direction))
        return;
    _followMove = Walk(position, direction, &_enemies, ENEMY_SAFE_DISTANCE);
}

std::shared_ptr<const World::WorldObjectId> EnemyWork::GetId() const { return Flow() ? Flow()->GetSpawnerId() : nullptr; }

Engine::Transform* EnemyWork::GetSlot(int index) const {
    EnemySkinView* skin = View() ? View()->SkinView() : nullptr;
    // Without a view, a skin or a slot of that index, the enemy's own transform stands in, so a
    // weapon still has somewhere to attach.
    if (!skin || index < 0 || static_cast<size_t>(index) >= skin->WeaponSlots().size())
        return GetTransform();
    return skin->WeaponSlots()[static_cast<size_t>(index)];
}

WeaponAttackTarget* EnemyWork::PickTarget(const std::vector<WeaponAttackTarget*>& targets) const {
    const auto* player = _world->FindFirstOrDefault<PlayerFlow>();
    for (WeaponAttackTarget* target : targets)
        if (player && target->GetFlow() == player)
            return target;
    return targets.empty() ? nullptr : targets.front();
}

void EnemyWork::PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float /*rotationSpeed*/, bool rotateToTarget) {
    WeaponAttackTarget* target = PickTarget(targets);
    // With no targets there is nobody to turn to, but the attack animation below plays all the
    // same.
    if (rotateToTarget && target) {
        const glm::vec3 at = target->GetTransform()->Position();
        View()->LookAt(at.x, at.z);
    }
    View()->Animations()->PlayWeaponHit(_weaponId ? _weaponId->Id().get() : nullptr, false, nullptr);
}

void EnemyWork::ClearWeaponHit() {
    // DropWeapon calls this during cleanup too, so it tolerates a missing view or missing
    // animations.
    if (View() && View()->Animations())
        View()->Animations()->ClearWeaponHit(false, false);
}

Engine::Observable<Engine::Unit> EnemyWork::OnWeaponHitAsObservable() const { return View()->Animations()->OnWeaponHitAsObservable(); }

Engine::Observable<Engine::Unit> EnemyWork::OnWeaponHitEndAsObservable() const {
    return View()->Animations()->OnWeaponHitEndAsObservable();
}

bool EnemyWork::IsMoving() const { return Motion() && Motion()->IsMoving(); }

} // namespace Tarnvale::Gameplay::Combat
