#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Persistence {
class PuzzleWorkPersistentComponent;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleFlow;
class PuzzleWorldObjectId;

/// What the guided steps read of one puzzle work: its id, where to point the camera and its saved
/// done flag. Authored inside each work.
struct PuzzleTutorialView {
    /// Names the saved object of the done flag; may be empty (the work then keeps no flag).
    std::shared_ptr<PuzzleWorldObjectId> Id;
    Engine::Transform* FocusTarget = nullptr;
    /// The done flag; set by Init, null while Id is empty.
    std::shared_ptr<Persistence::PuzzleWorkPersistentComponent> Persistence;

    /// With an id: the saved object of that id in the puzzle's level storage (made when missing)
    /// and its done flag (added when missing). Without one: nothing.
    void Init(PuzzleFlow& flow);

    static const Engine::FieldList<PuzzleTutorialView>& Fields();
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
