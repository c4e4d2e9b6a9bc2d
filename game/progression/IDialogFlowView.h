#pragma once

namespace Tarnvale::Gameplay::Tutorial {

/// What the steps do to an NPC's dialog for good: a component of the dialog's world object.
/// Main thread.
class IDialogFlowView {
public:
    virtual ~IDialogFlowView() = default;
    /// Sets the saved deactivated flag (with a save request) and switches the dialog's view off.
    virtual void Hide() = 0;
    /// The saved deactivated flag.
    virtual bool IsDeactive() const = 0;
};

} // namespace Tarnvale::Gameplay::Tutorial
