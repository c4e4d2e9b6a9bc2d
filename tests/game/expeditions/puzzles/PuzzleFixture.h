#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/async/Awaiters.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleInteractable.h"
#include "game/expeditions/puzzles/PuzzleView.h"
#include "game/expeditions/puzzles/PuzzleWorkBase.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "tests/game/expeditions/world/ExpeditionWorldFixture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {

/// A work that writes what is asked of it into a shared journal ("run W0", "result W1", "done W0")
/// and plays until `finish` is set; `fail` makes its play throw, `refuse` its CanExecute.
class JournalWork : public PuzzleWorkBase {
public:
    JournalWork() = default;
    JournalWork(const JournalWork& other) : PuzzleWorkBase(other) {}

    bool CanExecute() override { return !refuse; }
    Engine::Task<> Execute(Engine::CancellationToken ct) override {
        if (skipWhenDone && TutorialView().Persistence && TutorialView().Persistence->Value()) {
            Result();
            co_return;
        }
        journal->push_back("run " + GetGameObject()->Name());
        co_await Engine::WaitUntil([this] { return finish || fail; }, ct);
        if (fail)
            throw Engine::InvalidOperationException("broken " + GetGameObject()->Name());
        journal->push_back("done " + GetGameObject()->Name());
    }
    void Result() override { journal->push_back("result " + GetGameObject()->Name()); }
    void OnClearPersistence() override { journal->push_back("clear " + GetGameObject()->Name()); }

    std::vector<std::string>* journal = nullptr;
    bool refuse = false;
    bool fail = false;
    bool finish = false;
    /// Reads its done flag to skip a replay, as the lever works do.
    bool skipWhenDone = false;
};

/// Puzzles built by code under the world fixture's content: the puzzle "Puzzle" (config
/// "Puzzle_Test") with its works as children; ids derived from names, so a Rebuild (a restart
/// over the same storage) names the same saved objects.
class PuzzleFixture : public Expeditions::Testing::ExpeditionWorldFixture {
protected:
    PuzzleFixture() {
        configs->records["Puzzle_Test"] = nlohmann::json::object();
        Configure(nlohmann::json::object());
        container.Bind<World::WorldObjectsService>().FromMethod([this](Engine::DiContainer&) { return world; });
    }

    static std::shared_ptr<PuzzleWorldObjectId> WorkId(const std::string& name) {
        auto id = std::make_shared<PuzzleWorldObjectId>();
        id->SetGuid(IdOf("work " + name)->GetGuid());
        return id;
    }

    PuzzleFlow* MakePuzzle(const std::string& name = "Puzzle", const std::string& configId = "Puzzle_Test") {
        auto* flow = Make<PuzzleFlow>(name);
        auto* config = flow->GetGameObject()->AddComponent<World::ConfigIdProvider>();
        config->SetId(configId);
        flow->SetConfigIdProvider(config);
        return flow;
    }

    template <typename Work = JournalWork>
    Work* AddWork(PuzzleFlow& puzzle, const std::string& name, bool withId = true) {
        auto* work = puzzle.GetGameObject()->CreateChild(name)->AddComponent<Work>();
        if (withId)
            work->SetTutorialId(WorkId(name));
        return work;
    }

    /// A puzzle of `works` sequence and `additional` additional journal works named W0.. and A0..
    PuzzleFlow* JournalPuzzle(int works, int additional, bool withIds = true) {
        puzzle = MakePuzzle();
        sequence.clear();
        extras.clear();
        std::vector<PuzzleWorkBase*> list, more;
        for (int i = 0; i < works; ++i) {
            sequence.push_back(AddWork(*puzzle, "W" + std::to_string(i), withIds));
            sequence.back()->journal = &journal;
            list.push_back(sequence.back());
        }
        for (int i = 0; i < additional; ++i) {
            extras.push_back(AddWork(*puzzle, "A" + std::to_string(i), withIds));
            extras.back()->journal = &journal;
            more.push_back(extras.back());
        }
        puzzle->SetWorks(list);
        puzzle->SetAdditionalWorks(more);
        completions = 0;
        puzzle->OnCompleteAsObservable().Subscribe([this](const Engine::Unit&) { ++completions; });
        return puzzle;
    }

    /// The registry's init and run, as a level start.
    void StartLevel() {
        world->Init();
        world->Run();
    }

    bool Has(const Persistence::PersistenceId& id) const { return Persistence::PersistenceServiceExtension::Has(*level, id); }
    /// Names of the sequence works whose object is on.
    std::vector<std::string> ActiveWorks() const {
        std::vector<std::string> names;
        for (auto* work : sequence)
            if (work->GetGameObject()->ActiveSelf())
                names.push_back(work->GetGameObject()->Name());
        return names;
    }

    std::vector<std::string> journal;
    PuzzleFlow* puzzle = nullptr;
    std::vector<JournalWork*> sequence;
    std::vector<JournalWork*> extras;
    int completions = 0;
};

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
