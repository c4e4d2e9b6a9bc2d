#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace Engine {

/// Receives the trigger pairs of a PhysicsWorld. A pair is a trigger collider and any other enabled
/// collider (solid or trigger) whose shapes overlap. `trigger` is always a trigger collider.
/// Enter, exit and stay come from PhysicsWorld::UpdateTriggers; an exit also comes at once from
/// SetEnabled(false) and RemoveCollider while the pair was entered, so every enter gets one exit.
class ITriggerEvents {
public:
    virtual ~ITriggerEvents() = default;
    virtual void OnTriggerEnter(ColliderId trigger, ColliderId other) = 0;
    virtual void OnTriggerExit(ColliderId trigger, ColliderId other) = 0;
    /// Once per UpdateTriggers for every pair that was already entered before it.
    virtual void OnTriggerStay(ColliderId trigger, ColliderId other) = 0;
};

} // namespace Engine
