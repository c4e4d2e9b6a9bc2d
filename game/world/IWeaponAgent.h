#pragma once

#include <string>

namespace Tarnvale::World {

/// The weapon carrier of an interaction agent, as the interactables see it (pickups hand weapons
/// to it). Declared here because the interaction module cannot link the combat module that
/// implements it; agents answer null until a carrier exists.
class IWeaponAgent {
public:
    virtual ~IWeaponAgent() = default;
    /// Adds the named weapon to the carrier; false for an unknown name or one already carried.
    virtual bool TryAddWeapon(const std::string& weaponName) = 0;
};

} // namespace Tarnvale::World
