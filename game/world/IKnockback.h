#pragma once

namespace Tarnvale::World {

/// An object's knockback (a component of its world object) as its motion reads it; the combat
/// module implements it. Read every fixed step, so it must not allocate.
class IKnockback {
public:
    virtual ~IKnockback() = default;
    /// True while a knockback moves the object: its own motion then gives way.
    virtual bool IsRunning() const = 0;
};

} // namespace Tarnvale::World
