#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Tarnvale::World {
class IDialogView;
}

namespace Tarnvale::Gameplay::Combat {

class SurvivorFlow;

/// A survivor's dialogue: the dialog block on its own object, whose saved record is bound to the
/// survivor's id.
class SurvivorDialogue : public World::WorldObjectComponentBase {
public:
    SurvivorDialogue() = default;
    SurvivorDialogue(const SurvivorDialogue& other) : WorldObjectComponentBase(other) {}

    /// Opens the dialog; its completion sets the saved record's IsCompleted.
    void RunDialogue();
    /// The saved record says the dialog was completed (in this run or an earlier one).
    bool IsCompleted() const;
    World::IDialogView* DialogView() const { return _dialogView; }

    static const Engine::FieldList<SurvivorDialogue>& Fields();

protected:
    /// Throws InvalidOperationException when the object carries no dialog block.
    void OnInit() override;
    void OnClear() override {}

private:
    World::IDialogView* _dialogView = nullptr;
    SurvivorFlow* _flow = nullptr;
};

} // namespace Tarnvale::Gameplay::Combat
