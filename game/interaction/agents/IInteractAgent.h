#pragma once

namespace Engine {
class Transform;
}

namespace Tarnvale::World {
class IWeaponAgent;
}

namespace Tarnvale::Gameplay::Interaction {

/// The side of an interaction that moves (the player's agent, a cinematic actor), as interactables
/// see it. Read on the main thread, inside trigger callbacks and fixed steps.
class IInteractAgent {
public:
    virtual ~IInteractAgent() = default;
    /// Whether the agent is walking; interactables that forbid walking read it every fixed step.
    virtual bool IsMoving() const = 0;
    /// The point on the agent that reward effects fly from or to.
    virtual Engine::Transform* ConsumablesOutAnchor() const = 0;
    /// The agent's weapon carrier; null when it has none.
    virtual World::IWeaponAgent* WeaponAgent() const = 0;
};

/// Marks the player's agent for the default suitability rule of interactables: the player module
/// implements it beside IInteractAgent, as this module cannot name the player's type.
class IPlayerInteractAgent {
public:
    virtual ~IPlayerInteractAgent() = default;
};

} // namespace Tarnvale::Gameplay::Interaction
