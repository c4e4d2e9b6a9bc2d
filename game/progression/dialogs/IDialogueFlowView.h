#pragma once

namespace Tarnvale::Gameplay::Buildings {
class CraftBuildingFlow;
}

namespace Tarnvale::DialogRequests {

/// What the guided progression reads of a dialog point: the NPC talk point, the reward dialog
/// and the unlock building with a dialog. Main thread.
class IDialogueFlowView {
public:
    virtual ~IDialogueFlowView() = default;
    /// The craft building of the point's request; null for points without one.
    virtual Gameplay::Buildings::CraftBuildingFlow* CraftBuildingFlow() const = 0;
    /// The saved first-interaction flag (false without saved flags).
    virtual bool IsFirstInteraction() const = 0;
    /// The saved completed flag (false without saved flags).
    virtual bool IsCompleted() const = 0;
};

} // namespace Tarnvale::DialogRequests
