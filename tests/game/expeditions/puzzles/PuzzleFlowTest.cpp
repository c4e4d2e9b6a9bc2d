/*
 * Exercises how a PuzzleFlow plays its sequence beside its additional works, what it keeps in
 * storage, and what a restart or a clear does to that. Journal works append a line when they run,
 * finish, get a result or are cleared, so one list of strings shows which calls came and in which
 * order. The tests load the storage, build the puzzle, then start the level and step the loop. A
 * play ends only once its work's flag is set, which lets a test hold the puzzle at a chosen work.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/expeditions/puzzles/PuzzleFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing {
namespace {

using Journal = std::vector<std::string>;

// One row of the run test. The sets pick works by object name; a work named in none of them
// accepts, does not throw and stays waiting in its play. `journal` is compared whole, order
// included.
struct RunCase {
    const char* name;
    int works;
    int additional;
    bool solvedBefore;
    std::set<std::string> refuse;
    std::set<std::string> fail;
    std::set<std::string> finish;
    Journal journal;
    bool solved;
    int completions;
};

class PuzzleRunTest : public PuzzleFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(PuzzleRunTest, PlaysTheSequenceAndTheAdditionalWorks) {
    const RunCase& row = GetParam();
    Load(false);
    JournalPuzzle(row.works, row.additional);
    // Written before the level starts, so the flow already finds the solved value in storage when
    // it runs.
    if (row.solvedBefore)
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::PuzzlePersistentComponent>(*level, *puzzle->Id())
            ->SetValue(true);
    // Refusal is set on sequence works alone; an additional work's name in `refuse` would change
    // nothing.
    for (auto* work : sequence)
        work->refuse = row.refuse.count(work->GetGameObject()->Name()) > 0;
    for (auto* list : {&sequence, &extras})
        for (auto* work : *list) {
            work->fail = row.fail.count(work->GetGameObject()->Name()) > 0;
            work->finish = row.finish.count(work->GetGameObject()->Name()) > 0;
        }
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    if (row.solvedBefore) {
        // One frame passes before the results, and nothing is switched.
        EXPECT_TRUE(journal.empty());
        loop.Step(1);
        EXPECT_EQ(ActiveWorks().size(), sequence.size());
    }
    loop.Step(3);
    EXPECT_EQ(journal, row.journal);
    EXPECT_EQ(puzzle->IsSolved(), row.solved);
    EXPECT_EQ(completions, row.completions);
    for (auto* work : sequence) {
        if (row.refuse.count(work->GetGameObject()->Name())) {
            EXPECT_TRUE(work->IsDone()) << work->GetGameObject()->Name() << " is skipped with its done flag set";
        }
    }
}

// The last row shows the start order: "run A0" stands before "run W0", and A0's throw does not
// keep the sequence from solving the puzzle. In the row before it W0 throws after its run line, so
// W1 never starts although its finish flag is set, and completions stays 0.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, PuzzleRunTest,
    ::testing::Values(
        RunCase{"empty_sequence_is_solved_at_once", 0, 1, false, {}, {}, {}, {"run A0"}, true, 1},
        RunCase{"solved_puzzle_only_gets_results", 2, 1, true, {}, {}, {}, {"result W0", "result W1", "result A0"}, true, 0},
        RunCase{"refused_work_is_skipped", 2, 0, false, {"W0"}, {}, {"W1"}, {"run W1", "done W1"}, true, 1},
        RunCase{"failing_sequence_work_ends_unsolved", 2, 0, false, {}, {"W0"}, {"W1"}, {"run W0"}, false, 0},
        RunCase{"failing_additional_work_does_not", 1, 1, false, {}, {"A0"}, {"W0"}, {"run A0", "run W0", "done W0"}, true, 1}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(PuzzleFixture, OnlyTheCurrentWorksObjectIsOnAndTheLastStaysOn) {
    Load(false);
    JournalPuzzle(3, 0);
    StartLevel();
    loop.Step(1);
    EXPECT_EQ(ActiveWorks(), (std::vector<std::string>{"W0"}));
    sequence[0]->finish = true;
    loop.Step(2);
    EXPECT_EQ(ActiveWorks(), (std::vector<std::string>{"W1"}));
    // W2's flag is set before W2 plays, yet it still has to wait its turn behind W1.
    sequence[1]->finish = true;
    sequence[2]->finish = true;
    loop.Step(3);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(ActiveWorks(), (std::vector<std::string>{"W2"}));
    EXPECT_EQ(completions, 1);
}

TEST_F(PuzzleFixture, AHalfSolvedPuzzleStartsAgainAtItsFirstWork) {
    Load(false);
    JournalPuzzle(2, 0);
    for (auto* work : sequence)
        work->skipWhenDone = true;
    StartLevel();
    sequence[0]->finish = true;
    loop.Step(3);
    ASSERT_TRUE(sequence[0]->IsDone());
    ASSERT_FALSE(sequence[1]->IsDone());

    // The journal belongs to the fixture and outlives the rebuild, so it is cleared; the works are
    // new objects and need their skip flag again.
    Rebuild();
    journal.clear();
    JournalPuzzle(2, 0);
    for (auto* work : sequence)
        work->skipWhenDone = true;
    StartLevel();
    loop.Step(2);
    // W0 is executed a second time but finds its saved done flag and gives only its result; W1 had
    // none and plays from its start.
    EXPECT_EQ(journal, (Journal{"result W0", "run W1"}));
    EXPECT_EQ(ActiveWorks(), (std::vector<std::string>{"W1"}));
    EXPECT_FALSE(puzzle->IsSolved());
}

TEST_F(PuzzleFixture, ClearingRemovesOnlyWhatExists) {
    Load(false);
    // Works without ids have no saved object of their own, so this first half checks that clearing
    // copes with that.
    JournalPuzzle(2, 1, false);
    StartLevel();
    loop.Step(1);
    ASSERT_TRUE(Has(*puzzle->Id()));
    puzzle->ClearPersistence();
    EXPECT_FALSE(Has(*puzzle->Id()));
    // W1 never ran and is told to clear all the same; the sequence is told first, then the
    // additional works.
    EXPECT_EQ(journal, (Journal{"run A0", "run W0", "clear W0", "clear W1", "clear A0"}));
    // Twice: nothing more to remove, no error.
    EXPECT_NO_THROW(puzzle->ClearPersistence());

    Rebuild();
    journal.clear();
    JournalPuzzle(2, 1, true);
    for (auto* list : {&sequence, &extras})
        for (auto* work : *list)
            work->finish = true;
    StartLevel();
    loop.Step(4);
    ASSERT_TRUE(puzzle->IsSolved());
    for (auto* work : sequence)
        ASSERT_TRUE(Has(*work->TutorialView().Id));
    puzzle->ClearPersistence();
    EXPECT_FALSE(Has(*puzzle->Id()));
    for (auto* list : {&sequence, &extras})
        for (auto* work : *list)
            EXPECT_FALSE(Has(*work->TutorialView().Id)) << work->GetGameObject()->Name();
    // The in-memory flag stays until the next load.
    EXPECT_TRUE(puzzle->IsSolved());
    Rebuild();
    JournalPuzzle(2, 1, true);
    StartLevel();
    EXPECT_FALSE(puzzle->IsSolved());
}

// The fixture has a record for "Puzzle_Test" only, so this id resolves to nothing. The log capture
// has to exist before the start, since that is when the error is written.
TEST_F(PuzzleFixture, AMissingConfigLeavesThePuzzleOut) {
    Load(false);
    MakePuzzle("Broken", "Puzzle_Missing");
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "Can not resolve ID = Puzzle_Missing"));
    EXPECT_EQ(world->GetObjects<PuzzleFlow>().size(), 0u);
}

TEST_F(PuzzleFixture, AViewWithoutAnInteractionPointSaysSoAndShowsNothing) {
    Load(false);
    JournalPuzzle(1, 0);
    auto* view = puzzle->GetGameObject()->CreateChild("PopupView")->AddComponent<PuzzleView>();
    Tarnvale::Testing::LogCapture logs;
    StartLevel();
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "On PopupView PuzzleInteractable is missing"));
    EXPECT_EQ(view->SimplePopupScreen(), nullptr);
    EXPECT_EQ(world->GetObjects<PuzzleFlow>().size(), 1u) << "the puzzle plays on";
}

} // namespace
} // namespace Tarnvale::Gameplay::Expeditions::Puzzles::Testing
