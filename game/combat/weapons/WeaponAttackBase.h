#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/combat/targets/WeaponAttackTargetConfig.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"
#include "game/world/IWeaponCarrier.h"
#include "game/world/WorldObjectComponentBase.h"
#include "game/world/WorldObjectId.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Interaction {
class RaycastProvider;
}
namespace Tarnvale::World {
class WorldObjectIdProvider;
}

namespace Tarnvale::Gameplay::Combat {

class IWeaponAgent;
class WeaponAttackTarget;
class WeaponFlow;
class WeaponUpgradeLevelConfig;
struct WeaponAttackTargetConfig;

/// The attack cycle every weapon carries: a search loop that refills the targets the weapon can
/// reach and see past the "Walls" layer every frame, and an attack loop that makes the owner play
/// its attack animation and damages the targets at each of its hit events. A pause breaks a hit
/// wait at once; a pass without targets lifts it. Attack kinds give the search's shape, the
/// anchor and the damage multiplier. Main thread; the loops allocate nothing per frame.
class WeaponAttackBase : public World::WorldObjectComponentBase, public World::IWeaponAttack {
public:
    static constexpr size_t kTargetsCapacity = 64;

    /// The sound a hit makes on one kind of target.
    struct SoundInfo {
        WeaponAttackTargetType HitTargetType = WeaponAttackTargetType::Default;
        Audio::SoundId HitSoundId;

        static const Engine::FieldList<SoundInfo>& Fields();
    };

    WeaponAttackBase(const WeaponAttackBase& other);
    ~WeaponAttackBase() override;

    const std::vector<WeaponAttackTarget*>& Targets() const { return _targets; }
    bool AttackWhileMoving() const override { return _attackWhileMoving; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsAttackPaused() const { return _isAttackPaused; }
    void PauseAttack() override { _isAttackPaused = true; }
    void ResumeAttack() override { _isAttackPaused = false; }
    bool FullBodyAnim() const { return _fullBodyAnim; }
    /// The weapon type targets must accept; null when none is authored.
    const World::WorldObjectId* WeaponTypeId() const;
    /// The effect ids a hit target plays: the plain one, and the one for world-object targets
    /// (empty: the plain one).
    const Vfx::VfxId& HitVfxId() const { return _hitVfxId; }
    const Vfx::VfxId& HitVfxWorldObjectId() const { return _hitVfxWorldObjectId.IsEmpty() ? _hitVfxId : _hitVfxWorldObjectId; }
    /// The hit sound of the first entry for `type`; null when none is authored for it.
    const Audio::SoundId* GetHitSoundByType(WeaponAttackTargetType type) const;
    /// The sound an attack makes when it starts; empty when none.
    const Audio::SoundId& AttackSoundId() const { return _attackSoundsInfo; }

    Engine::Observable<Engine::Unit> OnStartAttackAsObservable() const { return _onStartAttack.AsObservable(); }
    Engine::Observable<Engine::Unit> OnEndAttackAsObservable() const { return _onEndAttack.AsObservable(); }

    /// Authoring, for objects built by code.
    void SetWeaponTypeId(World::WorldObjectIdProvider* provider) { _weaponTypeId = provider; }
    void SetHitsCount(int count) { _hitsCount = count; }
    void SetAttackWhileMoving(bool value) { _attackWhileMoving = value; }
    void SetRotateToTarget(bool value) { _rotateToTarget = value; }
    void SetHitVfx(Vfx::VfxId hit, Vfx::VfxId worldObject) {
        _hitVfxId = std::move(hit);
        _hitVfxWorldObjectId = std::move(worldObject);
    }
    void SetSounds(Audio::SoundId attack, std::vector<SoundInfo> hits) {
        _attackSoundsInfo = std::move(attack);
        _hitSoundsInfo = std::move(hits);
    }

    static const Engine::FieldList<WeaponAttackBase>& Fields();

protected:
    WeaponAttackBase();

    void OnInit() override;
    void OnRun() override;
    void OnStop() override;

    WeaponFlow* Flow() const { return _flow; }

    virtual Engine::Task<> RunAttackAsync(Engine::CancellationToken ct);
    virtual int GetDamageMultiplier() = 0;
    virtual glm::vec3 GetAttackAnchorPosition(IWeaponAgent& agent) = 0;
    virtual void UpdateView(const WeaponUpgradeLevelConfig& /*config*/, IWeaponAgent& /*agent*/) {}
    /// Appends the raw targets in the weapon's area to `found` (a reused list).
    virtual void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                               std::vector<WeaponAttackTarget*>& found) = 0;
    /// The last cut of the search, in place.
    virtual void FilterSearchTargets(std::vector<WeaponAttackTarget*>& /*targets*/) {}
    virtual void OnHit() {}
    virtual void OnHit(const WeaponAttackTargetConfig& /*config*/, Engine::Transform* /*target*/) {}
    virtual void OnClearHit() {}

    // For attack kinds with a loop of their own.
    bool RotateToTarget() const { return _rotateToTarget; }
    void SetAttacking(bool attacking) { _isAttacking = attacking; }
    void ClearAttackPaused() { _isAttackPaused = false; }
    void EmitStartAttack() { _onStartAttack.OnNext(Engine::Unit{}); }
    void EmitEndAttack() { _onEndAttack.OnNext(Engine::Unit{}); }
    /// The owner's hit and hit-end events counted since the run began.
    const int& HitEvents() const { return _hitEvents; }
    const int& HitEndEvents() const { return _hitEndEvents; }
    bool AnyHittable() const;

private:
    Engine::Task<> RunSearchAsync(Engine::CancellationToken ct);
    void SearchPass();
    bool IsInSight(WeaponAttackTarget& target, const glm::vec3& anchor);

    World::WorldObjectIdProvider* _weaponTypeId = nullptr;
    Vfx::VfxId _hitVfxId;
    Vfx::VfxId _hitVfxWorldObjectId;
    Audio::SoundId _attackSoundsInfo;
    std::vector<SoundInfo> _hitSoundsInfo;
    bool _rotateToTarget = false;
    bool _attackWhileMoving = true;
    int _hitsCount = 1;
    bool _fullBodyAnim = false;

    WeaponFlow* _flow = nullptr;
    std::vector<WeaponAttackTarget*> _targets;
    std::vector<WeaponAttackTarget*> _found;
    std::unique_ptr<Interaction::RaycastProvider> _walls;
    std::shared_ptr<Audio::SoundService> _sounds;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
    Engine::Subject<Engine::Unit> _onStartAttack;
    Engine::Subject<Engine::Unit> _onEndAttack;
    bool _isAttacking = false;
    bool _isAttackPaused = false;
    // Hit and hit-end events of the owner's animation, counted since the run began.
    int _hitEvents = 0;
    int _hitEndEvents = 0;
};

} // namespace Tarnvale::Gameplay::Combat
