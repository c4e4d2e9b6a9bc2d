#pragma once

namespace Engine {

class Collider;

/// Implemented by components that want to hear about trigger volumes. A component hears the pairs
/// of every collider on its own object: when its object carries the volume, `other` is what came in;
/// when its object carries the collider that came in, `other` is the volume. Calls come in the
/// physics phase of the fixed step (and at once when a collider inside a volume is disabled or
/// destroyed), also while the listener itself is disabled, never after it was destroyed.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
    /// Once per fixed step for each pair that stays entered.
    virtual void OnTriggerStay(Collider& other) { (void)other; }
};

} // namespace Engine
