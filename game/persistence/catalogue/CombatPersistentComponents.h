#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

// The saved components of survivors, health and weapons.
namespace Tarnvale::Persistence {

/// Whether a survivor was unlocked, on the survivor's own id.
class SurvivorPersistentComponent : public PersistentComponent {
public:
    bool IsUnlocked = false;

    static const Engine::FieldList<SurvivorPersistentComponent>& Fields();
};

/// An actor's health, saved as "V", with its shield. The save writer leaves "ShieldPoints" and
/// "MaxShield" out while MaxShield is 0 or less; MaxHealth is never saved.
class HealthPersistentComponent : public PersistentComponent {
public:
    /// The member names the save writer's shield rule looks at.
    static constexpr std::string_view ShieldPointsPropertyName = "ShieldPoints";
    static constexpr std::string_view MaxShieldPropertyName = "MaxShield";

    float ShieldPoints = 0;
    float MaxShield = 0;
    float MaxHealth = 0;

    float Health() const { return _health; }
    /// Stores the health; a save request when it changed.
    void SetHealth(float value) { SetField(_health, value); }

    static const Engine::FieldList<HealthPersistentComponent>& Fields();

private:
    float _health = 0;
};

/// The weapons a carrier holds, by name, on the carrier's own id.
class WeaponsPersistentComponent : public PersistentComponent {
public:
    std::vector<std::string> Weapons;

    static const Engine::FieldList<WeaponsPersistentComponent>& Fields();
};

} // namespace Tarnvale::Persistence
