#pragma once

namespace Tarnvale::World {

/// A weapon's attack cycle as the player's flow reads it while walking. The combat module's
/// attack base implements it.
class IWeaponAttack {
public:
    virtual ~IWeaponAttack() = default;
    /// Whether the weapon goes on attacking while its owner walks (authored).
    virtual bool AttackWhileMoving() const = 0;
    /// Holds the attack cycle until ResumeAttack.
    virtual void PauseAttack() = 0;
    virtual void ResumeAttack() = 0;
};

/// The player's weapon carrier (a component of the player's world object) as the player reads it;
/// the combat module's weapon agent implements it.
class IWeaponCarrier {
public:
    virtual ~IWeaponCarrier() = default;
    /// The attack of the weapon carried now; null when none.
    virtual IWeaponAttack* CurrentWeaponAttack() const = 0;
};

} // namespace Tarnvale::World
