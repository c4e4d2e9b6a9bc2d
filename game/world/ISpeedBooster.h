#pragma once

namespace Tarnvale::World {

/// The speed booster as the player's motion reads it; the boosters implement it. Read every
/// fixed step, so it must not allocate.
class ISpeedBooster {
public:
    virtual ~ISpeedBooster() = default;
    /// The walk-speed multiplier while the booster runs, else 1.
    virtual float GetSpeedBoost() const = 0;
};

} // namespace Tarnvale::World
