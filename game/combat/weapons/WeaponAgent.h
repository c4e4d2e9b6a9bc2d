#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Handle.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/world/IWeaponCarrier.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::Gameplay::Interaction {
class CreatureAnimations;
class SphereCastProvider;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::Gameplay::Player {
class PlayerMotion;
}
namespace Tarnvale::Persistence {
class WeaponsPersistentComponent;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

using Interaction::CreatureAnimations;
class WeaponData;
class WeaponFlow;
class WeaponUpgradeLevelConfig;
class WeaponsData;
class WeaponsFactory;

/// The search radius of a weapon carrier.
struct WeaponTargetsSearchConfig {
    float SearchRadius = 0;
};

/// Anything holding a world object can ask its weapon carrier for the current weapon.
class WeaponAgentBase : public World::WorldObjectComponentBase {
public:
    virtual WeaponFlow* Weapon() const = 0;

protected:
    WeaponAgentBase() = default;
    WeaponAgentBase(const WeaponAgentBase& other) : World::WorldObjectComponentBase(other) {}
};

/// The player's weapon carrier. It owns weapons by catalogue name (saved per base level) and every
/// frame equips the owned weapon of highest priority whose nearest accepting target lies within its
/// reach (measured to the target's box bounds), or unequips when none has one. A saved name the
/// catalogue lacks is skipped with a warning and stays in the save. It is the player's
/// World::IWeaponCarrier: the player's flow pauses the equipped weapon's attack while it walks.
/// Main thread; the search allocates nothing per frame.
class WeaponAgent : public WeaponAgentBase, public IWeaponAgent, public World::IWeaponCarrier {
public:
    WeaponAgent();
    WeaponAgent(const WeaponAgent& other);
    ~WeaponAgent() override;

    WeaponFlow* Weapon() const override { return _weapon; }
    /// The equipped weapon's attack cycle; null while nothing is equipped.
    World::IWeaponAttack* CurrentWeaponAttack() const override;
    /// The first owned weapon, in acquisition order, of that type; null when none.
    std::shared_ptr<World::WorldObjectId> GetWeaponByTypeFirstOrDefault(const World::WorldObjectId& weaponType) const;
    bool IsWeaponId(const World::WorldObjectId& weaponId) const;
    void RemoveWeapon(const World::WorldObjectId& weaponId);
    const std::vector<std::shared_ptr<World::WorldObjectId>>& Weapons() const { return _allWeaponIds; }

    // IWeaponAgent
    std::shared_ptr<const World::WorldObjectId> GetId() const override;
    Engine::Transform* Transform() const override { return GetTransform(); }
    Engine::Transform* AttackAnchor() const override { return _attackAnchor ? _attackAnchor : GetTransform(); }
    Engine::Transform* RangeAttackAnchor() const override { return _rangeAttackAnchor ? _rangeAttackAnchor : GetTransform(); }
    World::WorldObjectFlow* GetFlow() const override { return WorldObjectComponentBase::GetFlow(); }
    Engine::Transform* GetSlot(int index) const override;
    void PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float rotationSpeed, bool rotateToTarget) override;
    void ClearWeaponHit() override;
    Engine::Observable<Engine::Unit> OnWeaponHitAsObservable() const override;
    Engine::Observable<Engine::Unit> OnWeaponHitEndAsObservable() const override;
    WeaponAttackTarget* SelfAttackTarget() const override { return _selfAttackTarget; }
    bool IsMoving() const override;
    bool TryAddWeapon(const std::string& weaponName) override;
    bool TryAddWeapon(const World::WorldObjectId& weaponId) override;
    WeaponAttackTargetView* GetWeaponAttackTargetView() const override { return _weaponAttackTargetView; }

    /// Authoring, for objects built by code.
    void SetDefaultWeaponId(World::WorldObjectIdProvider* provider) { _defaultWeaponId = provider; }
    void SetSearchConfigId(World::ConfigIdProvider* provider) { _searchConfigId = provider; }
    std::vector<Engine::Transform*>& Slots() { return _weaponSlots; }

    static const Engine::FieldList<WeaponAgent>& Fields();

protected:
    /// Throws for a missing search config and for an owner without CreatureAnimations or
    /// PlayerMotion.
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;
    void OnClear() override;

private:
    struct Owned {
        std::shared_ptr<World::WorldObjectId> id;
        std::shared_ptr<World::WorldObjectId> typeId;
        int priority = 0;
        float reach = 0;
    };

    Engine::Task<> RunSearchAsync(Engine::CancellationToken ct);
    void SearchPass();
    bool CanEquipWeapon(const WeaponAttackTarget* target, float searchRadius) const;
    void EquipWeapon(const World::WorldObjectId& weaponId);
    void TryUnequipWeapon();
    void AddWeapon(const WeaponData& data);
    float ReachOf(const World::WorldObjectId& weaponId) const;
    void RebuildOrder();
    /// The running turn toward the target of the hit being played, one frame of it.
    void TurnStep(float deltaTime);
    void StopTurn();

    World::WorldObjectIdProvider* _defaultWeaponId = nullptr;
    World::ConfigIdProvider* _searchConfigId = nullptr;
    WeaponAttackTargetView* _weaponAttackTargetView = nullptr;
    Engine::Transform* _attackAnchor = nullptr;
    Engine::Transform* _rangeAttackAnchor = nullptr;
    std::vector<Engine::Transform*> _weaponSlots;

    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<WeaponsFactory> _weaponsFactory;
    std::shared_ptr<WeaponsData> _weaponsData;
    std::unique_ptr<Interaction::SphereCastProvider> _search;
    CreatureAnimations* _animations = nullptr;
    Player::PlayerMotion* _playerMotion = nullptr;
    std::vector<std::shared_ptr<World::WorldObjectId>> _allWeaponIds;
    std::shared_ptr<Persistence::WeaponsPersistentComponent> _allWeaponsPersistence;
    // One record per weapon that joined, in joining order: its reach is taken once, then.
    std::vector<Owned> _infos;
    // The owned weapons by priority (stable), rebuilt only when the owned weapons change.
    std::vector<const Owned*> _order;
    std::vector<WeaponAttackTarget*> _candidates;
    WeaponFlow* _weapon = nullptr;
    WeaponAttackTarget* _selfAttackTarget = nullptr;
    std::unique_ptr<Engine::CancellationTokenSource> _run;
    WeaponTargetsSearchConfig _searchConfig;
    // The turn toward the first target of the hit being played: followed while it lives, its
    // last place kept once it is destroyed.
    bool _turning = false;
    Engine::Handle<WeaponAttackTarget> _turnTarget;
    glm::vec3 _turnAt{0.0f};
    float _turnSpeed = 0.0f;
};

void FromConfigJson(const nlohmann::json& record, WeaponTargetsSearchConfig& config);

} // namespace Tarnvale::Gameplay::Combat
