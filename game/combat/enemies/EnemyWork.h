#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/combat/enemies/EnemyWorkBase.h"
#include "game/combat/targets/WeaponAttackTargetConfig.h"
#include "game/combat/weapons/IWeaponAgent.h"

namespace Engine {
class NavMeshWorld;
}
namespace Tarnvale::Gameplay::Areas {
class RadialAreaView;
}
namespace Tarnvale::Gameplay::Player {
class PlayerFlow;
}
namespace Tarnvale::World {
class WorldObjectIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class RangeWeaponAttack;
class WeaponAgent;
class WeaponsFactory;

/// The standard enemy work: it notices the player within its search circle (wider while he shoots
/// farther), follows him over the mesh keeping clear of the other enemies, fights him with a
/// weapon made at its kind's WeaponLevel while it has him as target, gives him up when he is far
/// out of reach and walks home. It keeps the player's EnemiesCount. Main thread; the per-frame
/// search and follow allocate nothing, and a follow move in flight is re-aimed rather than remade.
class EnemyWork : public EnemyWorkBase, public IWeaponAgent {
public:
    static constexpr float ENEMY_AVOID_RANGE = 2;
    static constexpr float ENEMY_SAFE_DISTANCE = 4;
    static constexpr float ENEMY_SAFE_RADIUS = 0.2f;

    EnemyWork() = default;
    EnemyWork(const EnemyWork& other);
    ~EnemyWork() override;

    WeaponFlow* Weapon() const override { return _weapon; }
    bool CanExecute() override;
    Engine::Task<> Execute(Engine::CancellationToken ct) override;

    /// Locks onto `player` (no search, never given up); null only lifts the lock.
    void SetPlayerTarget(Player::PlayerFlow* player);
    void SetSpawnPoint(Engine::Transform* point);
    /// True from the first execution of this instance on.
    bool IsReady() const { return _isReady; }
    Player::PlayerFlow* PlayerTarget() const { return _player.Value(); }
    bool IsPlayerTargetLocked() const { return _lockedPlayerTarget; }

    /// The ranged attack of the agent's weapon and its current attack radius; (null, 0) without one.
    static std::pair<RangeWeaponAttack*, float> GetWeaponRange(const WeaponAgent* weaponAgent);

    // IWeaponAgent
    std::shared_ptr<const World::WorldObjectId> GetId() const override;
    Engine::Transform* Transform() const override { return GetTransform(); }
    Engine::Transform* AttackAnchor() const override { return _attackAnchor ? _attackAnchor : GetTransform(); }
    Engine::Transform* RangeAttackAnchor() const override { return _rangeAttackAnchor ? _rangeAttackAnchor : GetTransform(); }
    World::WorldObjectFlow* GetFlow() const override { return WorldObjectComponentBase::GetFlow(); }
    Engine::Transform* GetSlot(int index) const override;
    /// The attack animation toward the player among `targets` (else the first); the rotation speed
    /// is not used by enemies.
    void PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float rotationSpeed, bool rotateToTarget) override;
    void ClearWeaponHit() override;
    Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const override;
    Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const override;
    WeaponAttackTarget* SelfAttackTarget() const override { return _selfAttackTarget; }
    bool IsMoving() const override;
    bool TryAddWeapon(const std::string&) override { return false; }
    bool TryAddWeapon(const World::WorldObjectId&) override { return false; }
    WeaponAttackTargetView* GetWeaponAttackTargetView() const override { return _weaponAttackTargetView; }

    /// Authoring, for enemies built by code.
    void SetWeaponId(World::WorldObjectIdProvider* provider) { _weaponId = provider; }
    void SetSearchAreaView(Areas::RadialAreaView* view) { _searchAreaView = view; }
    void SetWeaponAttackTargetView(WeaponAttackTargetView* view) { _weaponAttackTargetView = view; }
    void SetAnchors(Engine::Transform* attack, Engine::Transform* rangeAttack) {
        _attackAnchor = attack;
        _rangeAttackAnchor = rangeAttack;
    }
    void SetUseSpawnPointRotation(bool value) { _useSpawnPointRotation = value; }

    static const Engine::FieldList<EnemyWork>& Fields();

protected:
    /// Throws the config service's error when the enemy's config id names no
    /// WeaponAttackTargetConfig.
    void OnInit() override;
    void OnClear() override;

    /// The entry of `targets` on the registry's player, else the first; null for none.
    WeaponAttackTarget* PickTarget(const std::vector<WeaponAttackTarget*>& targets) const;
    World::WorldObjectsService& WorldObjects() const { return *_world; }

private:
    void SetPlayer(Player::PlayerFlow* player);
    void OnPlayerChanged(Player::PlayerFlow* player);
    void ClearWork();
    void DropWeapon();
    void MoveToSpawnPoint();
    Engine::Task<> RunSearchAsync(Engine::CancellationToken ct);
    void SearchPass(Player::PlayerFlow& player, const WeaponAgent* agent);
    Engine::Task<> FollowTargetAsync(Engine::CancellationToken ct);
    /// A follow step toward `position`: the walk in flight is re-aimed when it is one of ours.
    void FollowMove(glm::vec3 position, glm::vec3 direction);
    /// The player with a weapon carrier in the registry, looked up again only when it changed.
    Player::PlayerFlow* FindPlayer(const WeaponAgent*& agent);

    World::WorldObjectIdProvider* _weaponId = nullptr;
    Areas::RadialAreaView* _searchAreaView = nullptr;
    WeaponAttackTargetView* _weaponAttackTargetView = nullptr;
    Engine::Transform* _attackAnchor = nullptr;
    Engine::Transform* _rangeAttackAnchor = nullptr;
    bool _useSpawnPointRotation = true;

    bool _isReady = false;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    Engine::ReactiveProperty<Player::PlayerFlow*> _player{nullptr};
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<WeaponsFactory> _weaponsFactory;
    std::shared_ptr<Engine::NavMeshWorld> _navMesh;
    WeaponFlow* _weapon = nullptr;
    WeaponAttackTarget* _selfAttackTarget = nullptr;
    WeaponAttackTargetConfig _weaponAttackTargetConfig;
    bool _lockedPlayerTarget = false;

    // The other enemies when the execution began.
    std::vector<EnemyFlow*> _enemies;
    // The follow walk in flight (it reads _enemies), 0 for none.
    std::uint64_t _followMove = 0;
    Player::PlayerFlow* _searchPlayer = nullptr;
    const WeaponAgent* _searchAgent = nullptr;
    std::uint64_t _searchVersion = ~std::uint64_t{0};
};

} // namespace Tarnvale::Gameplay::Combat
