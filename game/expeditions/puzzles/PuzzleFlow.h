#pragma once

#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/expeditions/puzzles/PuzzleConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Persistence {
class LevelPersistenceService;
class PuzzlePersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class ConfigIdProvider;
}

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

class PuzzleWorkBase;

/// A puzzle: its works played one after the other (the sequence), its additional works started
/// beside them, and one saved solved flag. Only the current sequence work's scene object is on
/// while it plays; the last stays on. A solved puzzle only asks each work for its Result, one
/// frame after its run starts. Nothing of the progress inside the sequence is saved: an unsolved
/// puzzle starts again at its first work.
class PuzzleFlow : public World::WorldObjectFlow {
public:
    PuzzleFlow() = default;
    PuzzleFlow(const PuzzleFlow& other);

    /// The sequence, in play order (the list itself; guided steps look works up by id here).
    const std::vector<PuzzleWorkBase*>& Works() const { return _works; }
    const std::vector<PuzzleWorkBase*>& AdditionalWorks() const { return _additionalWorks; }
    const PuzzleConfig& Config() const { return _config; }
    /// The solved flag; null before Init.
    const std::shared_ptr<Persistence::PuzzlePersistentComponent>& PuzzlePersistentComponent() const { return _solved; }
    bool IsSolved() const;
    const std::shared_ptr<Persistence::LevelPersistenceService>& LevelPersistenceService() const { return _levelPersistenceService; }

    /// One value when the sequence ends in this run (not for a puzzle solved earlier).
    Engine::Observable<Engine::Unit> OnCompleteAsObservable() const { return _onCompleted.AsObservable(); }

    /// Removes the saved objects of the works' done flags (sequence, then additional works), the
    /// works' own records, then the puzzle's solved flag; only those that exist. Takes effect at
    /// the next load.
    void ClearPersistence();
    /// The same saved objects removed from `storage` by their authored ids, without Init: a new
    /// run clears what an earlier run left before the level's objects start.
    void RemoveRecords(Persistence::LevelPersistenceService& storage) const;

    /// Authoring, for levels built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetWorks(std::vector<PuzzleWorkBase*> works) { _works = std::move(works); }
    void SetAdditionalWorks(std::vector<PuzzleWorkBase*> works) { _additionalWorks = std::move(works); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<PuzzleFlow>& Fields();

protected:
    /// Throws "Can not resolve ID = <id>" when no PuzzleConfig has the config id.
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override;

private:
    Engine::Task<> RunAdditionalAsync(PuzzleWorkBase* work, Engine::CancellationToken ct);

    World::ConfigIdProvider* _configId = nullptr;
    std::vector<PuzzleWorkBase*> _works;
    std::vector<PuzzleWorkBase*> _additionalWorks;
    PuzzleConfig _config;
    Engine::Subject<Engine::Unit> _onCompleted;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistenceService;
    std::shared_ptr<Persistence::PuzzlePersistentComponent> _solved;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
