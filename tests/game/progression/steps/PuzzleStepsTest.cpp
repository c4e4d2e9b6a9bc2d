// The puzzle steps over hand-built puzzles whose works stand still until the test moves them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/scene/GameObject.h"
#include "game/expeditions/puzzles/PuzzleElevatorGeneratorsWork.h"
#include "game/expeditions/puzzles/PuzzleFlow.h"
#include "game/expeditions/puzzles/PuzzleGeneratorsElevatorDoorWork.h"
#include "game/expeditions/puzzles/PuzzleWorldObjectId.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/steps/PuzzleTutorialSteps.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"
#include "tests/game/progression/steps/StepsFixture.h"
#include "tests/support/LogCapture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

namespace Puzzles = Expeditions::Puzzles;
using Door = Puzzles::GeneratorsElevatorDoorStates;
using Lift = Puzzles::GeneratorsElevatorStates;
using Strings = std::vector<std::string>;

/// A real work kind whose play waits until cancelled: the test moves its State and done flag.
template <typename Work>
class StillWork : public Work {
public:
    // The predicate is constantly false, so setting the work's done flag does not resume this
    // task. The step under test has to notice the flag by itself.
    Engine::Task<> Execute(Engine::CancellationToken ct) override { co_await Engine::WaitUntil([] { return false; }, ct); }
    void Result() override {}

protected:
    // Names the base class explicitly, so an OnInit of the concrete work kind is bypassed while
    // the base's own set-up still runs.
    void OnInit() override { Puzzles::PuzzleWorkBase::OnInit(); }
};
using StillDoorWork = StillWork<Puzzles::PuzzleGeneratorsElevatorDoorWork>;
using StillLiftWork = StillWork<Puzzles::PuzzleElevatorGeneratorsWork>;

/// A lever-like work: no states, only its done flag.
class StillLeverWork : public Puzzles::PuzzleWorkBase {
public:
    // Suspended in the same way as StillWork: Finish sets the flag, but the task goes on waiting
    // until its token is cancelled.
    Engine::Task<> Execute(Engine::CancellationToken ct) override { co_await Engine::WaitUntil([] { return false; }, ct); }
    void Result() override {}
};

// The helpers have an order: MakePuzzle first, then AddWork, then DoorStep or LiftStep, then
// Start. The later ones dereference the puzzle pointer, and a step names its puzzle and work by
// ids that must exist by then.
class PuzzleStepsTest : public StepsFixture {
protected:
    // The empty record has the same key that MakePuzzle gives the puzzle's config provider. Change
    // the two together, or the puzzle points at a config that was not registered.
    PuzzleStepsTest() { configs->records["Puzzle_Test"] = nlohmann::json::object(); }

    // Builds the puzzle under root with a fresh guid, so no two puzzles share an id, and stores it
    // in the puzzle member that the other helpers use. A second call would redirect them to the
    // new puzzle.
    Puzzles::PuzzleFlow* MakePuzzle() {
        auto* object = root->CreateChild("Puzzle");
        auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
        provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
        auto* config = object->AddComponent<World::ConfigIdProvider>();
        config->SetId("Puzzle_Test");
        puzzle = object->AddComponent<Puzzles::PuzzleFlow>();
        puzzle->SetIdProvider(provider);
        puzzle->SetConfigIdProvider(config);
        return puzzle;
    }
    // Creates the work on a child object and appends it by copying the puzzle's list, extending
    // the copy and setting it back whole. With withId false the work gets no tutorial id, which is
    // the state that some failure tests need.
    template <typename Work>
    Work* AddWork(const std::string& name, bool withId = true) {
        auto* work = puzzle->GetGameObject()->CreateChild(name)->AddComponent<Work>();
        if (withId) {
            auto id = std::make_shared<Puzzles::PuzzleWorldObjectId>();
            id->SetGuid(Core::Guid::NewGuid());
            work->SetTutorialId(id);
        }
        auto works = puzzle->Works();
        works.push_back(work);
        puzzle->SetWorks(works);
        return work;
    }
    static std::shared_ptr<Puzzles::PuzzleWorldObjectId> IdOf(Puzzles::PuzzleWorkBase* work) { return work->TutorialView().Id; }
    // Writes the saved done flag and leaves State as it was, so a test can tell the end of a work
    // from a change of its state.
    static void Finish(Puzzles::PuzzleWorkBase* work) { work->TutorialView().Persistence->SetValue(true); }

    // Names the puzzle but no work, so the step has to find the door work itself. Mission texts
    // equal the state names, which lets Shows() read as the sequence of states the step went
    // through.
    PuzzleElevatorDoorTutorialStep* DoorStep() {
        auto* step = AddStep<PuzzleElevatorDoorTutorialStep>("Depot");
        step->SetPuzzle(Asset(*puzzle->Id()));
        step->Info() = Info("Open the depot");
        for (auto [state, text] : {std::pair{Door::Green, "Green"}, {Door::GreenEnemies, "GreenEnemies"}, {Door::Blue, "Blue"},
                                   {Door::BlueEnemies, "BlueEnemies"}, {Door::FinalEnemies, "FinalEnemies"}})
            step->Texts().push_back({state, std::string("Icon_") + text, text, {}});
        return step;
    }
    // Unlike the door step, this one is told its work by tutorial id. A work added without an id
    // has none to pass on, so such a test must set another id afterwards.
    PuzzleElevatorGeneratorTutorialStep* LiftStep(Puzzles::PuzzleWorkBase* work) {
        auto* step = AddStep<PuzzleElevatorGeneratorTutorialStep>("Lift");
        step->SetPuzzle(Asset(*puzzle->Id()));
        step->SetWork(IdOf(work));
        step->Info() = Info("Ride the lift");
        for (auto [state, text] : {std::pair{Lift::FixCable, "FixCable"}, {Lift::TurnLever, "TurnLever"},
                                   {Lift::MoveToPlatform, "MoveToPlatform"}, {Lift::MoveFinished, "MoveFinished"}})
            step->Texts().push_back({state, std::string("Icon_") + text, text, {}});
        return step;
    }
    /// One poll later (1 s of game time at 0.1 s frames, and a frame).
    void Poll() { loop.Step(11); }
    // Keeps the presenter calls that begin with "Show " and cuts those five characters: "Show
    // Green" becomes "Green", while "RunCompleteAsync" is left out. Order and repeats are kept.
    Strings Shows() const {
        Strings shows;
        for (const auto& call : presenter->calls)
            if (call.rfind("Show ", 0) == 0)
                shows.push_back(call.substr(5));
        return shows;
    }
    // Counts since the presenter was created, so expected numbers add up over a test instead of
    // starting again after a Poll.
    int Banners() const { return presenter->Count("RunCompleteAsync"); }
    Strings Names(const std::vector<Utils::Tutorial::TutorialStepInfo>& infos) const {
        Strings names;
        for (const auto& info : infos)
            names.push_back(info.MissionName);
        return names;
    }

    // Null until MakePuzzle runs. The component belongs to the object created under root, so
    // nothing here deletes it.
    Puzzles::PuzzleFlow* puzzle = nullptr;
};

// ---- The door kind ----------------------------------------------------------------------------

TEST_F(PuzzleStepsTest, DoorKindFollowsEveryStateWithABannerIntoEachFightAndOneFromTheBase) {
    MakePuzzle();
    auto* work = AddWork<StillDoorWork>("DoorWork");
    // Set before Start, because the step picks its first text from the state it finds.
    work->State = Door::Green;
    DoorStep();
    Start(3);
    EXPECT_EQ(Shows(), (Strings{"Green"}));
    EXPECT_EQ(Names(starts), (Strings{"Open the depot"})) << "the start event comes before the first text";
    // A state must stand for a whole poll to be seen; two changes within one poll would lose the
    // first. Of these four changes, the one from GreenEnemies to Blue adds no banner, which gives
    // 3.
    for (Door state : {Door::GreenEnemies, Door::Blue, Door::BlueEnemies, Door::FinalEnemies}) {
        work->State = state;
        Poll();
    }
    EXPECT_EQ(Shows(), (Strings{"Green", "GreenEnemies", "Blue", "BlueEnemies", "FinalEnemies"}));
    EXPECT_EQ(Banners(), 3) << "into GreenEnemies, BlueEnemies and FinalEnemies";
    EXPECT_EQ(presenter->lastIcon, "Icon_FinalEnemies");
    // State stays at FinalEnemies, so the fourth banner can come only from the done flag.
    Finish(work);
    Poll();
    EXPECT_EQ(Banners(), 4) << "the base's banner after the sub-step";
    EXPECT_EQ(Names(ends), (Strings{"FinalEnemies"})) << "the end event is named by the last text";
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(PuzzleStepsTest, DoorKindAtBlueShowsGreenThenBlueWithoutABanner) {
    MakePuzzle();
    auto* work = AddWork<StillDoorWork>("DoorWork");
    // The work never stands at Green in this test, yet Green is shown first. Blue follows without
    // a banner because it is not a fight state.
    work->State = Door::Blue;
    DoorStep();
    Start(3);
    EXPECT_EQ(Shows(), (Strings{"Green", "Blue"}));
    EXPECT_EQ(Banners(), 0);
}

TEST_F(PuzzleStepsTest, DoorKindWithoutADoorWorkSendsItsEventsAndShowsNothing) {
    MakePuzzle();
    // A lever work leaves the puzzle non-empty but without a door, so the step passes through at
    // once. With no text shown, the end event keeps the name from Info, and the sub-step is still
    // counted.
    AddWork<StillLeverWork>("LeverWork");
    DoorStep();
    Start(3);
    EXPECT_TRUE(Shows().empty());
    EXPECT_EQ(Names(starts), (Strings{"Open the depot"}));
    EXPECT_EQ(Names(ends), (Strings{"Open the depot"}));
    EXPECT_EQ(Saved().first, 1);
}

TEST_F(PuzzleStepsTest, DoorKindOverAWorkWithoutTutorialIdFailsAtTheFirstReadOfItsFlag) {
    // Has to exist before Start, since the error is logged while the loop runs.
    Tarnvale::Testing::LogCapture log;
    MakePuzzle();
    AddWork<StillDoorWork>("DoorWork", false);
    DoorStep();
    Start(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Step 'World/Tutorial/Depot': puzzle work 'DoorWork' has no tutorial id"));
    // The start event is sent before the flag is read, so it is already out when the step fails;
    // the first text is not.
    EXPECT_EQ(Names(starts).size(), 1u);
    EXPECT_TRUE(Shows().empty());
}

// ---- The generators kind ----------------------------------------------------------------------

TEST_F(PuzzleStepsTest, GeneratorsKindPlaysABannerOnEveryChangeButBackFromThePlatformToTheLevers) {
    MakePuzzle();
    auto* work = AddWork<StillLiftWork>("LiftWork");
    LiftStep(work);
    work->State = Lift::FixCable;
    Start(3);
    EXPECT_EQ(Names(starts), (Strings{"FixCable"})) << "the first text comes before the start event";
    // Banners by change: FixCable to TurnLever 1, on to MoveToPlatform 2, back to TurnLever none,
    // MoveToPlatform again 3, MoveFinished 4. Finish then adds the fifth.
    for (Lift state : {Lift::TurnLever, Lift::MoveToPlatform, Lift::TurnLever, Lift::MoveToPlatform, Lift::MoveFinished}) {
        work->State = state;
        Poll();
    }
    EXPECT_EQ(Shows(), (Strings{"FixCable", "TurnLever", "MoveToPlatform", "TurnLever", "MoveToPlatform", "MoveFinished"}));
    EXPECT_EQ(Banners(), 4);
    Finish(work);
    Poll();
    EXPECT_EQ(Names(ends), (Strings{"MoveFinished"}));
    EXPECT_EQ(Banners(), 5);
}

TEST_F(PuzzleStepsTest, GeneratorsKindTakesTheFirstEntryOfAStateAndStandsStillAtTimeScaleZero) {
    MakePuzzle();
    auto* work = AddWork<StillLiftWork>("LiftWork");
    auto* step = LiftStep(work);
    // TurnLever now has two entries, and the added one stands last. The icon check at the end
    // tells which of them was used.
    step->Texts().push_back({Lift::TurnLever, "Icon_Other", "Second entry", {}});
    work->State = Lift::FixCable;
    Start(3);
    loop.Loop().SetTimeScale(0.0f);
    work->State = Lift::TurnLever;
    // Thirty frames would be about 3 s of game time at scale 1, enough for more than one poll, so
    // silence here is due to the scale.
    loop.Step(30);
    EXPECT_EQ(Shows(), (Strings{"FixCable"})) << "no poll while game time stands";
    loop.Loop().SetTimeScale(1.0f);
    Poll();
    EXPECT_EQ(Shows(), (Strings{"FixCable", "TurnLever"}));
    EXPECT_EQ(presenter->lastIcon, "Icon_TurnLever");
}

// ---- Waiting for one work or the whole puzzle --------------------------------------------------

TEST_F(PuzzleStepsTest, PuzzleKindWaitsForItsWorkAndCompleteKindForTheSolvedFlag) {
    MakePuzzle();
    auto* lever = AddWork<StillLeverWork>("LeverWork");
    auto* step = AddStep<PuzzleTutorialStep>("Lever");
    step->SetPuzzle(Asset(*puzzle->Id()));
    step->SetWork(IdOf(lever));
    step->Info() = Info("Pull the gate lever");
    auto* complete = AddStep<PuzzleCompleteTutorialStep>("Gate");
    complete->SetPuzzle(Asset(*puzzle->Id()));
    complete->Info() = Info("Clear the way through the gate");
    // Both steps are queued, but only the lever's screen may show until its work is done.
    Start(3);
    EXPECT_EQ(Shows(), (Strings{"Pull the gate lever"}));
    Finish(lever);
    // Three frames are 0.3 s, less than a poll of the door and generators kinds, so this wait must
    // react sooner than theirs.
    loop.Step(3);
    EXPECT_EQ(Saved().first, 1);
    EXPECT_EQ(Shows(), (Strings{"Pull the gate lever", "Clear the way through the gate"}));
    // The solved flag belongs to the puzzle and is separate from the lever's done flag. Finishing
    // the lever did not end the second step.
    puzzle->PuzzlePersistentComponent()->SetValue(true);
    loop.Step(3);
    EXPECT_EQ(Saved().first, 2);
    EXPECT_EQ(Names(ends), (Strings{"Pull the gate lever", "Clear the way through the gate"}));
}

TEST_F(PuzzleStepsTest, APuzzleSolvedBeforeShowsItsScreenAndEndsOneFrameLater) {
    MakePuzzle();
    AddWork<StillLeverWork>("LeverWork");
    auto* complete = AddStep<PuzzleCompleteTutorialStep>("Gate");
    complete->SetPuzzle(Asset(*puzzle->Id()));
    complete->Info() = Info("Clear the way through the gate");
    Init();
    // Set between Init and Run, so the flag is already true when the step begins.
    puzzle->PuzzlePersistentComponent()->SetValue(true);
    world->Run();
    // Stops in the very frame the screen appears, which the checks below depend on; a fixed number
    // of frames could run past it.
    ASSERT_TRUE(loop.StepUntil([this] { return !Shows().empty(); }, 20));
    EXPECT_EQ(Shows(), (Strings{"Clear the way through the gate"}));
    EXPECT_EQ(Names(starts).size(), 1u);
    // The wait tests at once: the sub-step is counted in the frame the screen shows.
    EXPECT_EQ(Names(ends).size(), 1u);
    loop.Step(1);
    EXPECT_EQ(Saved().first, 1);
}

// ---- Authored wrong: the sub-step fails, naming what is missing --------------------------------

struct FailureRow {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the rows.
    std::string name;
    /// What the puzzle holds and what the step names.
    bool puzzleExists = true;
    // False puts a lever work in the lift work's place, so the id is found but the kind is wrong.
    bool liftWork = true;
    bool workHasId = true;
    // False gives the step a fresh guid that no work carries.
    bool stepNamesWork = true;
    // Drops the first text entry, FixCable, which is the state the lift work starts in.
    bool missingText = false;
    std::string message;
};

class PuzzleStepFailureTest : public PuzzleStepsTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(PuzzleStepFailureTest, TheGeneratorsKindFailsNamingTheStepAndTheChainStops) {
    const FailureRow& row = GetParam();
    Tarnvale::Testing::LogCapture log;
    MakePuzzle();
    // The cast gives both arms of the conditional a common type; pointers to two unrelated work
    // classes would not compile.
    Puzzles::PuzzleWorkBase* work = row.liftWork ? static_cast<Puzzles::PuzzleWorkBase*>(AddWork<StillLiftWork>("LiftWork", row.workHasId))
                                                 : AddWork<StillLeverWork>("LeverWork", row.workHasId);
    if (row.liftWork)
        static_cast<StillLiftWork*>(work)->State = Lift::FixCable;
    auto* step = LiftStep(work);
    // A work without an id also takes this branch, so the step always names some id and the lookup
    // is what fails.
    if (!row.stepNamesWork || !row.workHasId) {
        auto other = std::make_shared<Puzzles::PuzzleWorldObjectId>();
        other->SetGuid(Core::Guid::NewGuid());
        step->SetWork(other);
    }
    if (row.missingText)
        step->Texts().erase(step->Texts().begin());
    if (!row.puzzleExists)
        step->SetPuzzle(Asset(*World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid())));
    Start(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Step 'World/Tutorial/Lift': "));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, row.message)) << row.message;
    EXPECT_EQ(Saved().first, 0) << "the runner's failure path stops the chain on the step";
    // An empty list passes as well: a row may fail before its first text, but no later text may
    // appear.
    for (const auto& call : Shows())
        EXPECT_EQ(call, "FixCable") << "nothing past the failure";
}

// Apart from the name and the message, a row departs from the working set-up in one flag, so the
// message can be traced to one cause. In the last row the work stands at FixCable, which the
// message prints as state 1.
INSTANTIATE_TEST_SUITE_P(PuzzleSteps, PuzzleStepFailureTest,
                         ::testing::Values(FailureRow{"no_puzzle", false, true, true, true, false, "no puzzle has the _puzzleFlowId"},
                                           FailureRow{"no_work_with_the_id", true, true, true, false, false, "has no work with _puzzleStepId"},
                                           FailureRow{"work_without_tutorial_id", true, true, false, true, false, "has no work with _puzzleStepId"},
                                           FailureRow{"work_of_another_kind", true, false, true, true, false, "is not a generators-and-lift work"},
                                           FailureRow{"no_text_for_the_first_state", true, true, true, true, true,
                                                      "_puzzleElevatorTexts has no entry for state 1"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
