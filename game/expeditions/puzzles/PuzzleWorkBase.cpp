/*
 * Carries what the puzzle works share: the link to the owning puzzle, the saved done flag and the
 * removal of saved records. OnInit finds the flow, then the storage, then the flag; the puzzle
 * afterwards drives the work through TryExecute, which wraps the derived Execute and sets the
 * flag. The flag is optional unless RequiresId says otherwise, so shared code tests it for null
 * before use.
 */
#include "game/expeditions/puzzles/PuzzleWorkBase.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

// Id and focus target are carried over, but the flag starts null: the copy gets its own from Init.
// The id is a shared pointer, so both works name the same id object.
PuzzleWorkBase::PuzzleWorkBase(const PuzzleWorkBase& other)
    : World::WorldObjectComponentBase(other), _puzzleTutorialView{other._puzzleTutorialView.Id, other._puzzleTutorialView.FocusTarget, nullptr} {}

// A missing flag reads as not done here, whereas DoneFlag throws for it.
bool PuzzleWorkBase::IsDone() const { return _puzzleTutorialView.Persistence && _puzzleTutorialView.Persistence->Value(); }

std::string PuzzleWorkBase::WorkName() const { return GetGameObject() ? GetGameObject()->Name() : std::string("?"); }

void PuzzleWorkBase::SetTutorialId(std::shared_ptr<PuzzleWorldObjectId> id) { _puzzleTutorialView.Id = std::move(id); }

void PuzzleWorkBase::OnInit() {
    _flow = GetFlow<PuzzleFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "' has no puzzle above it.");
    // A work that skips its replay by its done flag could not start without one.
    if (RequiresId() && !_puzzleTutorialView.Id)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "' of puzzle '" + _flow->ObjectName() +
                                                "' has no PuzzleTutorialView.Id: its done flag can not be kept.");
    _levelPersistenceService = _flow->LevelPersistenceService();
    // Has to follow the flow check, because Init takes the storage through the flow.
    _puzzleTutorialView.Init(*_flow);
}

void PuzzleWorkBase::OnClear() {
    _levelPersistenceService.reset();
    _flow = nullptr;
}

bool PuzzleWorkBase::DoneFlag() const {
    if (!_puzzleTutorialView.Persistence)
        throw Engine::InvalidOperationException("Puzzle work '" + WorkName() + "' has no done flag.");
    return _puzzleTutorialView.Persistence->Value();
}

Engine::Task<bool> PuzzleWorkBase::TryExecute(Engine::CancellationToken ct) {
    // A refused work is marked done as well, so its flag reads true although Execute never ran.
    if (!CanExecute()) {
        if (_puzzleTutorialView.Persistence)
            _puzzleTutorialView.Persistence->SetValue(true);
        co_return false;
    }
    // The flag is set after Execute returns. An exception leaving Execute skips that, and the work
    // stays not done.
    co_await Execute(ct);
    if (_puzzleTutorialView.Persistence)
        _puzzleTutorialView.Persistence->SetValue(true);
    co_return true;
}

void PuzzleWorkBase::ClearPersistence() {
    // Storage is held between OnInit and OnClear; outside that span no records are removed here,
    // but OnClearPersistence still runs.
    if (_levelPersistenceService)
        RemoveRecords(*_levelPersistenceService);
    OnClearPersistence();
}

void PuzzleWorkBase::RemoveRecords(Persistence::LevelPersistenceService& storage) const {
    // Needs the authored id and the storage passed in, not the flow or the loaded flag. The
    // derived hook runs even when there is no id.
    if (_puzzleTutorialView.Id && Persistence::PersistenceServiceExtension::Has(storage, *_puzzleTutorialView.Id))
        storage.Remove(*_puzzleTutorialView.Id);
    OnRemoveRecords(storage);
}

void PuzzleWorkBase::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectComponentBase::OnCopied(map);
    // Without the mapping, the copy's focus target would still point into the source's objects.
    _puzzleTutorialView.FocusTarget = map.MapAs(_puzzleTutorialView.FocusTarget);
}

const Engine::FieldList<PuzzleWorkBase>& PuzzleWorkBase::Fields() {
    static const Engine::FieldList<PuzzleWorkBase> fields =
        Engine::FieldList<PuzzleWorkBase>("PuzzleWorkBase").Field("PuzzleTutorialView", &PuzzleWorkBase::_puzzleTutorialView);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
