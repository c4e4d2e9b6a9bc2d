#pragma once

#include <functional>

namespace Tarnvale::Persistence {
class DialogPersistentComponent;
}

namespace Tarnvale::World {

class WorldObjectFlow;

/// An NPC's dialog block (a component on the object that talks) as the world objects that open it
/// see it; the dialogs implement it. Main thread only.
class IDialogView {
public:
    virtual ~IDialogView() = default;
    /// Binds the saved record of the flow's id (when the flow has an id) and loads the texts.
    virtual void Init(WorldObjectFlow& flow) = 0;
    /// Opens the dialog (the player's input blocked while it shows); once it finishes, the screen
    /// closes and `onComplete` is called.
    virtual void RunDialog(std::function<void()> onComplete) = 0;
    /// The bound saved record; null before Init or for a flow without an id.
    virtual Persistence::DialogPersistentComponent* DialogPersistence() const = 0;
};

} // namespace Tarnvale::World
