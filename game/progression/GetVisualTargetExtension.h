#pragma once

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Interaction {
class WorldObjectComponentVisual;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The visual a camera focus flashes on a target: the attack target's own view on the target's
/// object, else the first building or attack-target view of the world object the target belongs
/// to; null when there is none.
struct GetVisualTargetExtension {
    static Interaction::WorldObjectComponentVisual* GetVisualTarget(const Engine::Transform& target);
};

} // namespace Tarnvale::Gameplay::Tutorial
