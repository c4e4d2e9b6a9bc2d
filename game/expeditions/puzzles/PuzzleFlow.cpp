/*
 * Plays a puzzle's works one at a time and records the result in a persistent solved component.
 * OnInit has to come first: it looks up the config and fetches or creates that component under the
 * puzzle's id, and OnRunAsync then picks between replaying results and playing the sequence.
 * Additional works run on their own tasks, so neither their end nor their failure holds the
 * sequence back. ClearPersistence and RemoveRecords share one removal path, which works from
 * authored ids.
 */
#include "game/expeditions/puzzles/PuzzleFlow.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/expeditions/puzzles/PuzzleWorkBase.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

// Takes over the authored members only; config, storage and solved component stay empty until the
// copy's own OnInit. The work pointers still name the source's works until OnCopied maps them.
PuzzleFlow::PuzzleFlow(const PuzzleFlow& other)
    : WorldObjectFlow(other), _configId(other._configId), _works(other._works), _additionalWorks(other._additionalWorks) {}

bool PuzzleFlow::IsSolved() const { return _solved && _solved->Value(); }

void PuzzleFlow::OnInit() {
    auto configs = Resolve<Core::IConfigsService>();
    _config = Core::ConfigsServiceExtension::Get<PuzzleConfig>(*configs, _configId ? _configId->Id() : std::string());
    _levelPersistenceService = Resolve<Persistence::LevelPersistenceService>();
    if (!Id())
        throw Engine::InvalidOperationException("Puzzle '" + ObjectName() + "' has no id.");
    _solved = Persistence::PersistenceServiceExtension::GetOrCreate(*_levelPersistenceService, *Id())
                  ->GetOrAdd<Persistence::PuzzlePersistentComponent>();
}

Engine::Task<> PuzzleFlow::OnRunAsync(Engine::CancellationToken ct) {
    if (IsSolved()) {
        co_await Engine::NextFrame(ct);
        for (auto* work : _works)
            if (work)
                work->Result();
        for (auto* work : _additionalWorks)
            if (work)
                work->Result();
        co_return;
    }
    for (auto* work : _additionalWorks)
        if (work)
            RunAdditionalAsync(work, ct).Forget();
    for (size_t i = 0; i < _works.size(); ++i) {
        // Switches off the current work too, before it is turned on again below. With works A,
        // null, B, the second pass leaves all of them off and the third turns B on.
        for (auto* work : _works)
            if (work)
                work->GetGameObject()->SetActive(false);
        PuzzleWorkBase* current = _works[i];
        if (!current)
            continue;
        current->GetGameObject()->SetActive(true);
        co_await current->TryExecute(ct);
    }
    // The flag is set before subscribers hear of it, so IsSolved is already true inside their
    // handlers. An exception leaving the loop skips both lines, and the puzzle stays unsolved.
    _solved->SetValue(true);
    _onCompleted.OnNext(Engine::Unit{});
}

Engine::Task<> PuzzleFlow::RunAdditionalAsync(PuzzleWorkBase* work, Engine::CancellationToken ct) {
    // An additional work is never awaited: its failure stays its own.
    try {
        co_await work->TryExecute(ct);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        Engine::Log::Error("[Puzzles] Additional work '{}' of puzzle '{}' failed: {}", work->GetGameObject()->Name(), ObjectName(),
                           e.what());
    }
}

void PuzzleFlow::ClearPersistence() {
    // Storage is null before OnInit and after OnClear; the saved records then stay, while the
    // works still get their call.
    if (_levelPersistenceService)
        RemoveRecords(*_levelPersistenceService);
    for (auto* work : _works)
        if (work)
            work->OnClearPersistence();
    for (auto* work : _additionalWorks)
        if (work)
            work->OnClearPersistence();
}

void PuzzleFlow::RemoveRecords(Persistence::LevelPersistenceService& storage) const {
    for (const auto* work : _works)
        if (work)
            work->RemoveRecords(storage);
    for (const auto* work : _additionalWorks)
        if (work)
            work->RemoveRecords(storage);
    // The puzzle's own record goes last, and a puzzle without an id has none to remove.
    const auto* id = TryGetId();
    if (id && Persistence::PersistenceServiceExtension::Has(storage, *id))
        storage.Remove(*id);
}

void PuzzleFlow::OnClear() { _levelPersistenceService.reset(); }

// Replaces the pointers that the copy constructor took over unchanged; a null entry in either list
// is passed through the map as well.
void PuzzleFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
    for (auto*& work : _works)
        work = map.MapAs(work);
    for (auto*& work : _additionalWorks)
        work = map.MapAs(work);
}

const Engine::FieldList<PuzzleFlow>& PuzzleFlow::Fields() {
    static const Engine::FieldList<PuzzleFlow> fields = Engine::FieldList<PuzzleFlow>("PuzzleFlow")
                                                            .Base(WorldObjectFlow::Fields())
                                                            .Field("_configId", &PuzzleFlow::_configId)
                                                            .Field("_works", &PuzzleFlow::_works)
                                                            .Field("_additionalWorks", &PuzzleFlow::_additionalWorks);
    return fields;
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
