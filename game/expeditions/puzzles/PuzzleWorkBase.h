#pragma once

#include <memory>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/expeditions/puzzles/PuzzleTutorialView.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class CopyMap;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleFlow;

/// One work of a puzzle (a lever, a door, a thing to break). Its puzzle plays it with TryExecute
/// and, once the puzzle is solved, only asks it for Result at the next load. A work's scene object
/// is switched on while it is the puzzle's current work: what the player sees of it stays outside.
class PuzzleWorkBase : public World::WorldObjectComponentBase {
public:
    PuzzleTutorialView& TutorialView() { return _puzzleTutorialView; }
    const PuzzleTutorialView& TutorialView() const { return _puzzleTutorialView; }
    /// The owning puzzle; null before Init.
    PuzzleFlow* Flow() const { return _flow; }
    const std::shared_ptr<Persistence::LevelPersistenceService>& LevelPersistenceService() const { return _levelPersistenceService; }
    /// The done flag's value; false without one.
    bool IsDone() const;

    /// False at once when CanExecute refuses (the done flag set all the same); otherwise Execute,
    /// then the done flag set whatever Execute did, and true.
    Engine::Task<bool> TryExecute(Engine::CancellationToken ct);
    /// Removes the work's saved objects from its puzzle's storage (RemoveRecords), then
    /// OnClearPersistence. The flag in memory stays until the next load.
    void ClearPersistence();
    /// Removes the done flag's saved object (when there is an id and `storage` has it), then
    /// OnRemoveRecords. Works by authored ids alone: a work that was never initialised is cleared too.
    void RemoveRecords(Persistence::LevelPersistenceService& storage) const;

    virtual bool CanExecute() { return true; }
    /// Plays the work until it is solved; stops with `ct`.
    virtual Engine::Task<> Execute(Engine::CancellationToken ct) = 0;
    /// Brings the work's objects to their solved state at once: no wait, no camera, no input block.
    virtual void Result() = 0;
    /// What a reset undoes beside the saved objects (the work's objects in memory).
    virtual void OnClearPersistence() {}
    /// The work's own saved objects beyond its done flag, by id.
    virtual void OnRemoveRecords(Persistence::LevelPersistenceService& storage) const { (void)storage; }

    /// Authoring, for levels built by code.
    void SetTutorialId(std::shared_ptr<PuzzleWorldObjectId> id);
    void SetFocusTarget(Engine::Transform* target) { _puzzleTutorialView.FocusTarget = target; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleWorkBase>& Fields();

protected:
    PuzzleWorkBase() = default;
    PuzzleWorkBase(const PuzzleWorkBase& other);

    /// Takes the owning puzzle and its storage and inits the tutorial view. Throws
    /// InvalidOperationException, naming the work, when RequiresId and the view has no id.
    void OnInit() override;
    /// Drops the level's storage; derived works call it from their own.
    void OnClear() override;
    /// Works that read their done flag to skip a replay need an id.
    virtual bool RequiresId() const { return false; }
    /// The done flag; throws InvalidOperationException naming the work when there is none.
    bool DoneFlag() const;
    /// The work's object name, for messages.
    std::string WorkName() const;

private:
    PuzzleTutorialView _puzzleTutorialView;
    PuzzleFlow* _flow = nullptr;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
