#pragma once

#include <memory>

#include "engine/tween/Tween.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/presentation/audio/SoundId.h"
#include "game/presentation/vfx/VfxId.h"

namespace Tarnvale::Gameplay::Areas {
class CircleStrokeAreaView;
class RadialAreaView;
} // namespace Tarnvale::Gameplay::Areas
namespace Tarnvale::Gameplay::Audio {
class SoundService;
}
namespace Tarnvale::Gameplay::Interaction {
class RadialCastProvider;
class SphereCastProvider;
} // namespace Tarnvale::Gameplay::Interaction
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}

namespace Tarnvale::Gameplay::Combat {

/// A gun: hits the nearest visible targets (up to its count) in the sphere of the level's
/// AttackRadius round the owner's ranged anchor at each hit event, with a muzzle flash. The owner's
/// own health popup stays up while it runs.
class RangeWeaponAttack : public WeaponAttackBase {
public:
    RangeWeaponAttack();
    RangeWeaponAttack(const RangeWeaponAttack& other);
    ~RangeWeaponAttack() override;

    /// Authoring, for weapons built by code.
    void SetMaxTargetsCount(int count) { _maxTargetsCount = count; }

    static const Engine::FieldList<RangeWeaponAttack>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnStop() override;
    int GetDamageMultiplier() override { return 1; }
    glm::vec3 GetAttackAnchorPosition(IWeaponAgent& agent) override;
    void UpdateView(const WeaponUpgradeLevelConfig& config, IWeaponAgent& agent) override;
    void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                       std::vector<WeaponAttackTarget*>& found) override;
    void FilterSearchTargets(std::vector<WeaponAttackTarget*>& targets) override;
    void OnHit() override;

private:
    Areas::CircleStrokeAreaView* _attackAreaView = nullptr;
    Engine::Transform* _muzzle = nullptr;
    Vfx::VfxId _hitMuzzleVfxId;
    int _maxTargetsCount = 1;

    std::shared_ptr<Vfx::VfxService> _vfxService;
    std::unique_ptr<Interaction::SphereCastProvider> _sphereSearch;
    IWeaponAgent* _popupOwner = nullptr;
};

/// A thrown projectile, the enemies' weapon against the player: it marks the landing area under
/// the player when the throw starts, lets the projectile fly along a jump arc at the release event,
/// and at the impact event damages the player once if he is still inside the area; then it rests
/// 0.5 s. A throw the owner's animation breaks off (the hit animation stopped, or the attack
/// paused) before its release or impact hides the area and the projectile and goes on.
class RangeThrowingWeaponAttack : public WeaponAttackBase {
public:
    static constexpr float kCooldown = 0.5f;
    static constexpr float kJumpPower = 5;
    static constexpr float kAimDrop = 0.5f;

    RangeThrowingWeaponAttack();
    RangeThrowingWeaponAttack(const RangeThrowingWeaponAttack& other);
    ~RangeThrowingWeaponAttack() override;

    Engine::Transform* ThrowingObject() const { return _throwingObject; }
    Areas::RadialAreaView* AttackAreaView() const { return _attackAreaView; }

    /// Authoring, for weapons built by code.
    void SetAttackAreaView(Areas::RadialAreaView* view) { _attackAreaView = view; }
    void SetThrowingObject(Engine::Transform* projectile) { _throwingObject = projectile; }
    void SetFlightDuration(float seconds) { _flightDuration = seconds; }

    static const Engine::FieldList<RangeThrowingWeaponAttack>& Fields();

protected:
    /// Throws InvalidOperationException without a landing-area view.
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;
    Engine::Task<> RunAttackAsync(Engine::CancellationToken ct) override;
    int GetDamageMultiplier() override { return 1; }
    glm::vec3 GetAttackAnchorPosition(IWeaponAgent& agent) override;
    void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                       std::vector<WeaponAttackTarget*>& found) override;

private:
    void DamageRadiusWork(const glm::vec3& position, const WeaponUpgradeLevelConfig& config);
    /// The player's target in the search sector, or null.
    WeaponAttackTarget* FindPlayerTarget(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config);
    /// Waits for the next event counted by `events` past `seen`; false when the throw was broken
    /// off first (paused, or the owner's hit animation stopped).
    Engine::Task<bool> WaitEventAsync(const int& events, int seen, IWeaponAgent& agent, Engine::CancellationToken ct);
    bool IsHitAnimationPlaying(IWeaponAgent& agent) const;
    void BreakOff(IWeaponAgent& agent);

    Areas::RadialAreaView* _attackAreaView = nullptr;
    Engine::Transform* _throwingObject = nullptr;
    float _flightDuration = 0.6f;
    Vfx::VfxId _endVfxId;
    Audio::SoundId _endSoundId;

    std::unique_ptr<Interaction::RadialCastProvider> _radialSearch;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Vfx::VfxService> _vfxService;
    std::shared_ptr<Audio::SoundService> _sounds;
    std::vector<WeaponAttackTarget*> _hits;
    Engine::Tween _jump;
    Engine::Tween _spin;
    int _releases = 0;
    int _impacts = 0;
};

} // namespace Tarnvale::Gameplay::Combat
