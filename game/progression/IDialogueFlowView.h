#pragma once

namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

/// What the steps read of an NPC dialog point: a component of the point's world object. Main thread.
class IDialogueFlowView {
public:
    virtual ~IDialogueFlowView() = default;
    /// The craft building of the NPC's request; null for a point without one.
    virtual Buildings::CraftBuildingFlow* CraftBuildingFlow() const = 0;
    /// The saved first-interaction flag.
    virtual bool IsFirstInteraction() const = 0;
    /// The saved completed flag.
    virtual bool IsCompleted() const = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
