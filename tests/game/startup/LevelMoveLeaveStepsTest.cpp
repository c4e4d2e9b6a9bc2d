// The joystick lesson and the leave step on the shipped Level_1, its own chain stopped: a real
// player moved by the keyboard's W, and the road out's own leave popup.
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "engine/rx/Unit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buildings/exits/LevelLeaveBuilding.h"
#include "game/buildings/ui/ExitBuildingScreens.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/player/PlayerFlow.h"
#include "game/player/PlayerMotion.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/TutorialStepInfo.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/steps/LevelLeaveTutorialStep.h"
#include "game/progression/steps/PlayerMoveTutorialStep.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"
#include "tests/game/startup/StartupHarness.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Testing {
namespace {

using Gameplay::Tutorial::LevelLeaveTutorialStep;
using Gameplay::Tutorial::PlayerMoveTutorialStep;
using Utils::Tutorial::TutorialFlow;

// Holds at most one step run at a time. A test calls AddStep, then RunStep, and reads the outcome
// through StepDone or FramesUntilDone. The run is started directly on the step, not by the runner,
// so the test controls its token and its frames.
class LevelMoveLeaveStepsTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body but TearDown still runs, which is why TearDown
    // checks the step members for null.
    void SetUp() override {
        _run.Start({});
        ASSERT_TRUE(_run.RunUntilStarted());
        ASSERT_TRUE(_run.StopGuidance());
    }
    // The key is released and the token cancelled before Complete, so that a step still waiting
    // for a move or a press has a reason to end while Complete drives the frames.
    void TearDown() override {
        _run.Keyboard().SetKey("W", false);
        if (_stepCts)
            _stepCts->Cancel();
        if (_stepRun)
            _run.Complete(*_stepRun);
    }
    // Asks the current level's container at each call, so no service is kept from a level that the
    // test has already left.
    World::WorldObjectsService& World() { return *_run.LevelContainer()->Resolve<World::WorldObjectsService>(); }
    TutorialFlow* Runner() { return World().FindFirstOrDefault<TutorialFlow>(); }
    Gameplay::Player::PlayerFlow* Player() { return World().FindFirstOrDefault<Gameplay::Player::PlayerFlow>(); }
    /// A step in a slot of the runner, injected from the level's scope as the scene load does.
    template <typename K>
    K* AddStep(const std::string& name) {
        // The object sits under the runner's own object and shares its id provider. The step is
        // injected before Init, and the slot is constructed around a step that is ready. SetSteps
        // then hands the runner a list with this single slot.
        auto* object = Runner()->GetGameObject()->CreateChild(name);
        auto* step = object->template AddComponent<K>();
        step->SetIdProvider(Runner()->GetGameObject()->template GetComponent<World::WorldObjectIdProvider>());
        step->Inject(*_run.LevelContainer());
        step->Init(0);
        auto* slot = object->template AddComponent<Utils::Tutorial::TutorialStepContext>();
        slot->Construct(step);
        Runner()->SetSteps({slot});
        return step;
    }
    // The source is stored before RunAsync takes its token, and both stay in the fixture so that
    // TearDown can end a run the test left open.
    void RunStep(Gameplay::Tutorial::TutorialStepBase& step) {
        _stepCts = std::make_unique<Engine::CancellationTokenSource>();
        _stepRun = std::make_unique<Engine::Task<>>(step.RunAsync(_stepCts->Token()));
    }
    // False before RunStep. Completion is all it tells: a run ended by cancellation counts as done
    // too.
    bool StepDone() const { return _stepRun && _stepRun->IsCompleted(); }
    Gameplay::Tutorial::TutorialScreenPresenter& Screen() {
        return *_run.LevelContainer()->Resolve<Gameplay::Tutorial::TutorialScreenPresenter>();
    }
    /// Frames stepped until the run is done; -1 past `limit`.
    int FramesUntilDone(int limit) {
        // The check comes before the step, so a run already finished gives 0 and no frame passes.
        // With a limit of 120 the run is checked at frames 0 to 120, and the frame stepped after
        // the last check is not looked at.
        for (int frame = 0; frame <= limit; ++frame) {
            if (StepDone())
                return frame;
            _run.Step(1);
        }
        return -1;
    }

    // Members are destroyed in reverse order: the run, its token source, the harness, and last the
    // folder the harness was given. Moving _data below _run would also pass its path before it is
    // constructed.
    TempDir _data;
    StartupHarness _run{_data.Path()};
    std::unique_ptr<Engine::CancellationTokenSource> _stepCts;
    std::unique_ptr<Engine::Task<>> _stepRun;
};

// ---- The joystick lesson -------------------------------------------------------------------

struct MoveCase {
    const char* name;
    bool movingBefore;
    // Seconds between the first move and the end of the step.
    float finishDelay;
    /// Frames from the first move to the end, within a few frames of the banner.
    int atLeast;
    // The upper bound leaves room for the banner. With a 1 s delay it is 60 frames plus 140, so
    // 200; with no delay it is the 140 alone. The lower bound of 59 allows one frame of difference
    // in where the count begins.
    int atMost;
};

// The base fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PlayerMoveStepTest : public LevelMoveLeaveStepsTest, public ::testing::WithParamInterface<MoveCase> {};

// Covers both ways into the lesson: a player who stands still sees the hint until the first move,
// and one already moving goes straight to the delay. In both cases the end is timed by frames
// counted from that first move.
TEST_P(PlayerMoveStepTest, TheOverlayGoesWithTheFirstMoveAndTheStepEndsTheDelayLater) {
    const MoveCase& c = GetParam();
    auto* step = AddStep<PlayerMoveTutorialStep>("PlayerMove");
    Engine::GameObject* overlay = step->GetGameObject()->CreateChild("MoveScreen");
    // Hidden at first, so that finding it active later proves the step showed it.
    overlay->SetActive(false);
    step->SetMoveScreen(overlay);
    step->SetFinishDelay(c.finishDelay);
    // The task text may be missing, so it is read through a null check, here and again after the
    // run, and the two readings are compared.
    const std::string taskBefore = Screen().Screen().Task().TaskText ? Screen().Screen().Task().TaskText->GetText() : "";
    ASSERT_NE(Player(), nullptr);
    if (c.movingBefore) {
        _run.Keyboard().SetKey("W", true);
        // The motion itself must report movement before the step starts. A key that is down but
        // not yet processed would turn this case into the standing one.
        ASSERT_TRUE(_run.RunUntil([&] { return Player()->Motion()->IsMoving().Value(); }, 30));
    }
    // One counter serves both the start and the end stream, since the test expects nothing from
    // either.
    int events = 0;
    auto count = [&events](const Utils::Tutorial::TutorialStepInfo&) { ++events; };
    auto starts = Runner()->OnTutorialStepStartAsObservable().Subscribe(count);
    auto ends = Runner()->OnTutorialStepEndAsObservable().Subscribe(count);
    RunStep(*step);
    _run.Step(3);
    EXPECT_EQ(overlay->ActiveSelf(), !c.movingBefore) << "shown, and hidden at once for a player already moving";
    if (!c.movingBefore) {
        _run.Step(30);
        EXPECT_TRUE(overlay->ActiveSelf()) << "standing still keeps the hint up";
        EXPECT_FALSE(StepDone());
        _run.Keyboard().SetKey("W", true);
        ASSERT_TRUE(_run.RunUntil([&] { return !overlay->ActiveSelf(); }, 30)) << "the first move hides the hint";
    }
    // The key goes up before the count starts, so the delay has to run out with the player no
    // longer driven. A step that needed continued movement would overrun the limit.
    _run.Keyboard().SetKey("W", false);
    // A player moving before the run passed the wait in the 3 frames above.
    const int frames = FramesUntilDone(300) + (c.movingBefore ? 3 : 0);
    // Both subscriptions hold a reference to the local counter, so they are dropped before it is
    // read and goes out of scope.
    starts->Dispose();
    ends->Dispose();
    EXPECT_EQ(events, 0) << "the lesson reports nothing";
    EXPECT_GE(frames, c.atLeast);
    EXPECT_LE(frames, c.atMost);
    const std::string taskAfter = Screen().Screen().Task().TaskText ? Screen().Screen().Task().TaskText->GetText() : "";
    EXPECT_EQ(taskAfter, taskBefore) << "the lesson shows no task of its own";
}

// 60 frames a second: a delay of 1 s is 60 frames, then the banner's own frames.
INSTANTIATE_TEST_SUITE_P(Level, PlayerMoveStepTest,
                         ::testing::Values(MoveCase{"still_then_moving", false, 1.0f, 59, 200},
                                           MoveCase{"already_moving", true, 1.0f, 59, 200},
                                           MoveCase{"no_delay", false, 0.0f, 0, 140}),
                         [](const auto& info) { return std::string(info.param.name); });

// Separates two ways out of the lesson: cancelling the token stops the wait and leaves the overlay
// as it is, while the skip hides it.
TEST_F(LevelMoveLeaveStepsTest, ADebugSkipHidesTheLessonsOverlay) {
    auto* step = AddStep<PlayerMoveTutorialStep>("PlayerMove");
    Engine::GameObject* overlay = step->GetGameObject()->CreateChild("MoveScreen");
    step->SetMoveScreen(overlay);
    RunStep(*step);
    _run.Step(3);
    ASSERT_TRUE(overlay->ActiveSelf());
    _stepCts->Cancel();
    _run.Step(3);
    EXPECT_TRUE(overlay->ActiveSelf()) << "a cancelled wait leaves it";
    // The run was cancelled three frames earlier, so the hiding seen next is the work of CheatSkip
    // itself.
    step->CheatSkip({});
    EXPECT_FALSE(overlay->ActiveSelf());
}

// ---- The leave step ------------------------------------------------------------------------

TEST_F(LevelMoveLeaveStepsTest, TheLeaveStepEndsOnTheFirstPressWithNoStartFocusWhenItIsOff) {
    // The road is found by its scene path, and the loaded scenes are all searched because the
    // level need not be the first of them.
    Gameplay::Buildings::LevelLeaveBuildingFlow* road = nullptr;
    for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
        if (Engine::GameObject* found = scene->Find("Level_1/World/RoadOut"))
            road = found->GetComponent<Gameplay::Buildings::LevelLeaveBuildingFlow>();
    ASSERT_NE(road, nullptr);
    // The road out is held out of play behind the fallen log: the step waits for it.
    auto* step = AddStep<LevelLeaveTutorialStep>("LevelLeave");
    // The asset carries the road's own guid, which is how the step's building reference comes to
    // mean this road.
    auto id = std::make_shared<World::WorldObjectIdAsset>();
    id->SetGuid(road->Id()->GetGuid().ToString());
    step->SetBuilding(id);
    Engine::ReadContext ctx("Info.json");
    // Switches the start focus off by its serialized key, through the field list of TutorialInfo.
    Gameplay::Tutorial::TutorialInfo::Fields().Read(step->Info(), nlohmann::json::parse(R"({"_focusOnStart": false})"), ctx);
    // The literal is a marker: the checks below look for exactly this text to tell this step's
    // task from another.
    step->Info().UpdateTaskText({Localization::DynamicLocalizationBinding(), "Take the road out"});
    RunStep(*step);
    _run.Step(10);
    const Gameplay::Tutorial::TutorialScreen& screen = Screen().Screen();
    // IsShowing is asked first, so the task text is read only when the screen is up.
    EXPECT_FALSE(screen.IsShowing() && screen.Task().TaskText->GetText() == "Take the road out")
        << "no task before the road out is in play";
    // Unlocking the log is what brings the road into play, and with it the condition the step is
    // waiting for.
    for (Engine::Scene* scene : _run.Scenes().LoadedScenes())
        if (Engine::GameObject* log = scene->Find("Level_1/World/FallenLog"))
            log->GetComponent<Gameplay::Buildings::UnlockBuildingFlow>()->SetState(Gameplay::Buildings::UnlockBuildingStates::Unlocked);
    Gameplay::Buildings::LevelLeaveBuildingView* view = nullptr;
    // TryGet answers true once the road has its view, and fills the pointer that the popup checks
    // below use.
    ASSERT_TRUE(_run.RunUntil([&] { return road->TryGet(view); }, 60));
    _run.Step(3);
    const Gameplay::Tutorial::TutorialScreen& shown = Screen().Screen();
    ASSERT_TRUE(shown.IsShowing());
    EXPECT_EQ(shown.Task().TaskText->GetText(), "Take the road out");
    EXPECT_FALSE(Screen().ScreenFocus()->IsFocused()) << "no camera move at the start";
    EXPECT_EQ(Screen().ScreenFocus()->Target(), Gameplay::Tutorial::TutorialStepBase::GetTargetPoint(road))
        << "the focus button still points at the road out";

    auto* zone = road->GetGameObject()->GetTransform()->Find("Point");
    ASSERT_NE(zone, nullptr);
    // Puts the player at the road's zone at once, so that the popup opens without a walk across
    // the level.
    Player()->Motion()->Teleport(zone->Position(), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(_run.RunUntil([&] { return view->IsPopupShown(); }, 120));
    EXPECT_FALSE(StepDone());
    Engine::Button* button = view->Screen()->LevelLeaveButton();
    ASSERT_NE(button, nullptr);
    // Two presses land before a frame is stepped. The step has to finish on the first, and the
    // second must not upset the road's own leave.
    button->InvokeClick();
    button->InvokeClick();
    _run.Step(1);
    EXPECT_NE(FramesUntilDone(120), -1) << "the first press ends the step";
    // The scene name alone is not enough: the load must be over and the new level must have its
    // container.
    ASSERT_TRUE(_run.RunUntil([&] { return _run.SceneName() == "Level_2" && !_run.Levels().IsLoading() && _run.LevelContainer(); }))
        << "the road's own leave goes on to Level_2";
}

} // namespace
} // namespace Tarnvale::Testing
