#pragma once

#include <memory>
#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace Engine {
class Transform;
}

namespace Tarnvale::Gameplay::Hud {

/// The state of a weapon-upgrade building as the HUD reads it (the building's own int values).
enum class UpgradeBuildingStates : int { Idle = 0, Work = 1, Done = 2 };

/// What the weapon status panel follows of the level's weapon-upgrade building; the building's
/// view hands it in. Main thread only.
class IHudUpgradeBuilding {
public:
    virtual ~IHudUpgradeBuilding() = default;
    /// The saved state as an int (any value, as saved); replays its value, then every change.
    virtual const Engine::IReadOnlyReactiveProperty<int>& UpgradeStateProperty() const = 0;
    /// Seconds left of the running job; replays its value, then every change.
    virtual const Engine::IReadOnlyReactiveProperty<double>& UpgradeTimeLeft() const = 0;
    /// The weapon's upgrade level (1 is the first) and its id in the weapons catalogue.
    virtual int WeaponUpgradeLevel() const = 0;
    virtual std::string WeaponId() const = 0;
    /// The Duration of the running level's config.
    virtual float RunningLevelDuration() const = 0;
    /// Whether the player stands at the building's interactable.
    virtual bool HasAgentAtInteractable() const = 0;
    virtual void ShowPopup() = 0;
    virtual void HidePopup() = 0;
    virtual Engine::Transform* BuildingTransform() const = 0;
};

/// One camera request of the HUD.
class IHudCameraTargetHandle {
public:
    virtual ~IHudCameraTargetHandle() = default;
    virtual bool IsFocused() const = 0;
    /// Ends the request; any number of times.
    virtual void Finish() = 0;
};

/// Swings the game camera to a building and back.
class IHudCameraTargeting {
public:
    virtual ~IHudCameraTargeting() = default;
    virtual std::shared_ptr<IHudCameraTargetHandle> Enqueue(Engine::Transform* target) = 0;
};

} // namespace Tarnvale::Gameplay::Hud
