#pragma once

#include <memory>

#include "game/combat/weapons/WeaponAttackBase.h"

namespace Tarnvale::Gameplay::Areas {
class LineAreaView;
}
namespace Tarnvale::Gameplay::Interaction {
class LineCastProvider;
class RadialCastProvider;
} // namespace Tarnvale::Gameplay::Interaction

namespace Tarnvale::Gameplay::Combat {

class IDamageBooster;

/// Strikes the sector ahead of the owner's attack anchor (the level's AttackRadius and full
/// AttackAngle); the damage booster raises its damage while a boost for its type is on.
class MeleeWeaponAttack : public WeaponAttackBase {
public:
    MeleeWeaponAttack();
    MeleeWeaponAttack(const MeleeWeaponAttack& other);
    ~MeleeWeaponAttack() override;

    static const Engine::FieldList<MeleeWeaponAttack>& Fields();

protected:
    void OnInit() override;
    int GetDamageMultiplier() override;
    glm::vec3 GetAttackAnchorPosition(IWeaponAgent& agent) override;
    void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                       std::vector<WeaponAttackTarget*>& found) override;

private:
    std::unique_ptr<Interaction::RadialCastProvider> _radialSearch;
    std::shared_ptr<IDamageBooster> _booster;
};

/// A melee attack that strikes a straight strip (AttackWidth to each side, reaching twice the
/// AttackRadius ahead) when its level record gives the strip a width, the sector otherwise. The
/// strip shows on the ground from each attack's start to its end.
class MeleeWeaponBossAttack : public MeleeWeaponAttack {
public:
    MeleeWeaponBossAttack();
    MeleeWeaponBossAttack(const MeleeWeaponBossAttack& other);
    ~MeleeWeaponBossAttack() override;

    /// Hides the strip.
    void EndAttack();
    Areas::LineAreaView* LineAreaView() const { return _lineAreaView; }
    void SetLineAreaView(Areas::LineAreaView* view) { _lineAreaView = view; }

    static const Engine::FieldList<MeleeWeaponBossAttack>& Fields();

protected:
    void OnInit() override;
    void OnRun() override;
    void OnClear() override;
    void SearchTargets(IWeaponAgent& agent, const WeaponUpgradeLevelConfig& config,
                       std::vector<WeaponAttackTarget*>& found) override;

private:
    Areas::LineAreaView* _lineAreaView = nullptr;
    std::unique_ptr<Interaction::LineCastProvider> _lineSearch;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Combat
