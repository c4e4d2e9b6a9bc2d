#pragma once

namespace Tarnvale::World {
class WorldObjectId;
}

namespace Tarnvale::Gameplay::Combat {

/// The level's weapon-damage booster as weapons see it; start-up binds it (the boosters come with
/// the buildings). Without one every weapon hits at 1.
class IDamageBooster {
public:
    virtual ~IDamageBooster() = default;
    /// The multiplier while a boost for `weaponTypeId` is active, else 1.
    virtual int GetDamageBoost(const World::WorldObjectId* weaponTypeId) const = 0;
};

} // namespace Tarnvale::Gameplay::Combat
