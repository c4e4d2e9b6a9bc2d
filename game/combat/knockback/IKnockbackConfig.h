#pragma once

namespace Tarnvale::Gameplay::Combat {

/// The push of a damage source that is not a weapon (a trap, a saw, a hazard, a turret).
class IKnockbackConfig {
public:
    virtual ~IKnockbackConfig() = default;
    /// The push distance of a tweened object; the input power of the player.
    virtual float KnockbackPower() const = 0;
    /// Seconds.
    virtual float KnockbackDuration() const = 0;
};

} // namespace Tarnvale::Gameplay::Combat
