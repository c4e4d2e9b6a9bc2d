/*
 * Builds the task screen from real UI components, animators and an input service, and checks the
 * card, the completion banner, the camera focus, the click-here panel and the idle hint. Run comes
 * first in a normal test, because focus requests before it are dropped; Show then fills the card,
 * and stepping the loop moves the waits on. The fake camera arrives when a test calls Focus on its
 * request, so travel and focus time can be measured apart. The focus and the panel each hold a
 * block on input, which is free again once both are released.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/ITutorialTargetProvider.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenFocusButton.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "tests/support/FakeCameras.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

// A task record with open fields, so that a test can change it between two Show calls. The default
// maximum of 5 is above one, which makes the counter visible.
class FakeInfo : public ITutorialInfo {
public:
    std::string text = "Gather wood";
    std::string icon = "Icon_Wood";
    int max = 5;
    bool focusOnClick = true;
    bool clickHere = false;
    std::shared_ptr<Consumables::ConsumablePersistenceId> consumable;
    std::shared_ptr<World::WorldObjectId> id;

    std::string TaskText() override { return text; }
    // Zero here does not shorten the banner: the banner tests measure 1.8 s with it.
    float CompleteDuration() const override { return 0.0f; }
    int CurrentAmountToCollect() const override { return 0; }
    int MaxAmountToCollect() const override { return max; }
    int RequiredWeaponLevel() const override { return 0; }
    const std::string& Icon() const override { return icon; }
    RequiredItemType GetRequiredItemType() const override { return RequiredItemType{}; }
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const override { return consumable; }
    World::WorldObjectFlow* WorldObject() const override { return nullptr; }
    const std::shared_ptr<World::WorldObjectId>& WorldObjectId() const override { return id; }
    bool FocusOnClick() const override { return focusOnClick; }
    bool IsClickHerePanelActive() const override { return clickHere; }
};

/// A provider that answers an expedition, or else its target.
class FakeProvider : public ITutorialTargetProvider {
public:
    Engine::Transform* target = nullptr;
    bool expedition = false;
    int expeditionsShown = 0;
    // Finishes without waiting, so a click on the focus button reaches the camera within the same
    // call, as the provider test expects.
    Engine::Task<Engine::Transform*> GetTarget(Engine::CancellationToken) override { co_return target; }
    std::pair<bool, std::shared_ptr<Persistence::PersistenceId>> IsExpedition() override { return {expedition, nullptr}; }
    void ShowExpedition(const std::shared_ptr<Persistence::PersistenceId>&) override { ++expeditionsShown; }
    void Dispose() override {}
};

/// The task screen made by code in the shape of its template, with its presenter over a fake
/// camera and a real input service; frames of 0.1 s.
class TutorialScreenTest : public ::testing::Test {
protected:
    // Builds the objects first, hands the finished parts to the screen, and then creates the
    // presenter and calls its Init. The trigger names given to each animator must be those the
    // tests read back.
    TutorialScreenTest() {
        Engine::GameObject* object = scene->CreateGameObject("TutorialScreen");
        object->AddComponent<Engine::RectTransform>();
        auto* canvas = object->AddComponent<Engine::Canvas>();
        screenAnimator = Animated(object, {"Start", "End"});
        TutorialScreen::TaskInfo task;
        task.TaskActivePanel = Child(object, "Task");
        task.TaskImage = Child(task.TaskActivePanel, "Icon")->AddComponent<Engine::Image>();
        task.TaskText = Child(task.TaskActivePanel, "Text")->AddComponent<Engine::Text>();
        task.CollectTaskPanel = Child(task.TaskActivePanel, "Counter");
        task.TaskAmountText = Child(task.CollectTaskPanel, "Amount")->AddComponent<Engine::Text>();
        task.SliderForAmount = Child(task.CollectTaskPanel, "Slider")->AddComponent<Engine::Slider>();
        Engine::GameObject* focusObject = Child(task.TaskActivePanel, "FocusButton");
        button = focusObject->AddComponent<Engine::Button>();
        task.FocusButton = focusObject->AddComponent<TutorialScreenFocusButton>();
        task.FocusButton->SetButton(button);
        task.FocusImage = Child(focusObject, "Hint");
        // The hint has to start hidden, or the first wait in the hint test would end at once with
        // zero frames.
        task.FocusImage->SetActive(false);
        Engine::GameObject* clickHere = Child(object, "ClickHere");
        clickAnimator = Animated(clickHere, {"Focus", "Idle"});
        TutorialScreen::CompleteInfo complete;
        complete.TaskCompletePanel = Child(object, "Complete");
        complete.Animator = bannerAnimator = Animated(complete.TaskCompletePanel, {"Start", "End"});
        complete.TaskCompleteImage = Child(complete.TaskCompletePanel, "Icon")->AddComponent<Engine::Image>();
        complete.TaskText = Child(complete.TaskCompletePanel, "Text")->AddComponent<Engine::Text>();
        screen = object->AddComponent<TutorialScreen>();
        screen->SetParts(canvas, task, screenAnimator, clickHere->GetTransform(), clickAnimator);
        screen->SetComplete(complete);
        input = std::make_shared<Player::PlayerInputService>(
            scene->CreateGameObject("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
        // The scene object owns the screen component, so the shared pointer gets a deleter that
        // does nothing; a default one would delete the screen a second time.
        presenter = std::make_shared<TutorialScreenPresenter>(std::shared_ptr<TutorialScreen>(screen, [](TutorialScreen*) {}),
                                                              input, cameras, nullptr);
        presenter->Init();
        flow = scene->CreateGameObject("Tutorial")->AddComponent<Utils::Tutorial::TutorialFlow>();
        target = scene->CreateGameObject("Target")->GetTransform();
    }
    ~TutorialScreenTest() override {
        // Comes before the members are torn down, while the loop and the scene still exist.
        presenter->Dispose();
        // The cancelled waits end on the next frame and free their coroutines.
        loop.Step(1);
    }

    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* child = scene->CreateGameObject(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child;
    }
    // Adds an animator whose controller holds the given triggers and no transitions. With nothing
    // to consume a trigger, GetBool later tells whether the screen has set it and not reset it.
    Engine::Animator* Animated(Engine::GameObject* object, std::vector<std::string> triggers) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        for (const std::string& trigger : triggers)
            controller->AddParameter(trigger, Engine::AnimatorParameterType::Trigger);
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        return animator;
    }
    void Run() { presenter->Run(*flow, nullptr); }
    const TutorialScreen::TaskInfo& Task() const { return screen->Task(); }
    bool FocusButtonOn() const { return button->Interactable(); }
    /// Frames until `task` completes, at most `limit`.
    int FramesUntilDone(Engine::Task<>& task, int limit = 400) {
        // The limit keeps a task that does not complete from hanging the test; 400 is then
        // returned and misses the expected count.
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            loop.Step();
            ++frames;
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the loop, the scene manager and the event system
    // declared up here outlive the presenter, the cameras and the input service below.
    Tarnvale::Testing::LoopStepper loop;
    Engine::SceneManager manager;
    Engine::Scene* scene = manager.CreateScene("Level");
    Engine::EventSystem events;
    TutorialScreen* screen = nullptr;
    Engine::Button* button = nullptr;
    Engine::Animator* screenAnimator = nullptr;
    Engine::Animator* bannerAnimator = nullptr;
    Engine::Animator* clickAnimator = nullptr;
    std::shared_ptr<Player::PlayerInputService> input;
    std::shared_ptr<Tarnvale::Testing::FakeCameras> cameras = std::make_shared<Tarnvale::Testing::FakeCameras>();
    std::shared_ptr<TutorialScreenPresenter> presenter;
    Utils::Tutorial::TutorialFlow* flow = nullptr;
    Engine::Transform* target = nullptr;
    FakeInfo info;
};

struct CounterCase {
    std::string name;
    int max;
    int collected;
    bool counterShown;
    std::string text;
    float slider;
};

class TutorialScreenCounterTest : public TutorialScreenTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(TutorialScreenCounterTest, TheCounterShowsAboveAMaximumOfOneAndClampsToIt) {
    const CounterCase& c = GetParam();
    Run();
    info.max = c.max;
    presenter->Show(info, nullptr, target, false);
    presenter->SetCollectedAmount(c.collected);
    EXPECT_EQ(Task().CollectTaskPanel->ActiveSelf(), c.counterShown);
    EXPECT_EQ(Task().TaskAmountText->GetText(), c.text);
    EXPECT_FLOAT_EQ(Task().SliderForAmount->Value(), c.slider);
    // The slider's maximum is set even when the counter is hidden, but the amount is not written
    // then: collecting 3 of a maximum of 1 leaves the text empty and the value at 0. With a
    // visible counter, 7 of 5 is cut to 5.
    EXPECT_FLOAT_EQ(Task().SliderForAmount->MaxValue(), static_cast<float>(c.max));
}

INSTANTIATE_TEST_SUITE_P(Amounts, TutorialScreenCounterTest,
                         ::testing::Values(CounterCase{"AboveTheMaximum", 5, 7, true, "5 / 5", 5.0f},
                                           CounterCase{"BelowTheMaximum", 5, 3, true, "3 / 5", 3.0f},
                                           CounterCase{"MaximumOne", 1, 3, false, "", 0.0f},
                                           CounterCase{"MaximumZero", 0, 3, false, "", 0.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TutorialScreenTest, ShowFillsTheCardAndStartsTheScreenAnimation) {
    Run();
    // Sets the opposite trigger first, so the checks below also prove that Show resets it and does
    // not merely add Start.
    screenAnimator->SetTrigger("End");
    presenter->Show(info, nullptr, target, true);
    EXPECT_TRUE(Task().TaskActivePanel->ActiveSelf());
    EXPECT_EQ(Task().TaskText->GetText(), "Gather wood");
    EXPECT_EQ(Task().TaskAmountText->GetText(), "0 / 5");
    EXPECT_TRUE(Task().TaskImage->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(screen->Canvas()->OverrideSorting());
    EXPECT_TRUE(screenAnimator->GetBool("Start"));
    EXPECT_FALSE(screenAnimator->GetBool("End"));
    EXPECT_TRUE(FocusButtonOn());
    EXPECT_EQ(presenter->ScreenFocus()->Target(), target);

    // The second Show passes the same target but a record without focusOnClick, so the target is
    // dropped and the button goes off; an empty icon name hides the image.
    info.icon.clear();
    info.focusOnClick = false;
    presenter->Hide();
    EXPECT_FALSE(screen->Canvas()->OverrideSorting());
    presenter->Show(info, nullptr, target, false);
    EXPECT_FALSE(Task().TaskImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(presenter->ScreenFocus()->Target(), nullptr);
    EXPECT_FALSE(FocusButtonOn());
}

struct BannerCase {
    std::string name;
    bool visuals;
};

class TutorialScreenBannerTest : public TutorialScreenTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(TutorialScreenBannerTest, TheBannerLastsOnePointEightScaledSecondsThenHidesTheCard) {
    Run();
    screen->CompleteEnabled(GetParam().visuals);
    presenter->Show(info, nullptr, target, false);
    Engine::Task<> banner = presenter->RunCompleteAsync();
    // Checked before any frame passes: the call does its work up to the first wait at once.
    // Without visuals the card stays up until the wait is over, since no banner takes its place.
    EXPECT_EQ(screen->Complete().TaskCompletePanel->ActiveSelf(), GetParam().visuals);
    EXPECT_EQ(Task().TaskActivePanel->ActiveSelf(), !GetParam().visuals);
    EXPECT_EQ(bannerAnimator->GetBool("Start"), GetParam().visuals);
    EXPECT_EQ(bannerAnimator->GetBool("End"), GetParam().visuals);
    // Thirty frames of 0.1 s would be 3 s, more than the banner's length, so a wait on unscaled
    // time would complete during this pause.
    loop->SetTimeScale(0.0f);
    loop.Step(30);
    EXPECT_FALSE(banner.IsCompleted());
    loop->SetTimeScale(1.0f);
    // 18 frames of 0.1 s make 1.8 s, all counted after the pause and none during it.
    EXPECT_EQ(FramesUntilDone(banner), 18);
    EXPECT_FALSE(Task().TaskActivePanel->ActiveSelf());
    EXPECT_FALSE(screen->Complete().TaskCompletePanel->ActiveSelf());
    EXPECT_FALSE(screen->IsShowing());
    EXPECT_EQ(presenter->ScreenFocus()->Target(), nullptr);
    EXPECT_FALSE(FocusButtonOn());
}

INSTANTIATE_TEST_SUITE_P(Visuals, TutorialScreenBannerTest,
                         ::testing::Values(BannerCase{"Drawn", true}, BannerCase{"Hidden", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TutorialScreenTest, ABannerAfterHideEndsAtOnceAndClearsTheTarget) {
    Run();
    presenter->Show(info, nullptr, target, false);
    presenter->Hide();
    Engine::Task<> banner = presenter->RunCompleteAsync();
    // No frame is stepped: with the card already hidden the banner has nothing to wait for.
    EXPECT_TRUE(banner.IsCompleted());
    EXPECT_FALSE(Task().TaskActivePanel->ActiveSelf());
    EXPECT_EQ(presenter->ScreenFocus()->Target(), nullptr);
}

TEST_F(TutorialScreenTest, FocusRequestsBeforeTheRunnerStartsDoNothing) {
    // Run has not been called, so each of the three requests must be dropped without reaching the
    // camera or blocking input.
    presenter->FocusTarget(target);
    presenter->SetFocusTarget(target);
    Engine::Task<> focus = presenter->FocusTargetAsync(target, 1.0f, {});
    EXPECT_TRUE(focus.IsCompleted());
    EXPECT_TRUE(cameras->requests.empty());
    EXPECT_FALSE(input->IsBlocked());
}

TEST_F(TutorialScreenTest, AnUnflashableFocusBlocksInputForTravelPlusItsDurationAndReportsOnce) {
    Run();
    presenter->Show(info, nullptr, target, false);
    // Hides the fixture's event system of the same name inside this test. A question mark in an
    // entry would mean a report for another transform.
    std::vector<std::string> events;
    auto start = presenter->ScreenFocus()->OnStartFocusSubjectsAsObservable().Subscribe(
        [&](Engine::Transform* const& t) { events.push_back(t == target ? "start" : "start?"); });
    auto end = presenter->ScreenFocus()->OnEndFocusSubjectsAsObservable().Subscribe(
        [&](Engine::Transform* const& t) { events.push_back(t == target ? "end" : "end?"); });
    button->InvokeClick();
    ASSERT_EQ(cameras->requests.size(), 1u);
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_FALSE(FocusButtonOn());
    // A request during a running focus is dropped, so the camera still has one request and each
    // event below comes once.
    presenter->FocusTarget(target);
    EXPECT_EQ(cameras->requests.size(), 1u);
    loop.Step(8);
    cameras->requests[0]->Focus();
    // Nine frames after arrival input is still blocked and the tenth frees it: one second at 0.1 s
    // a frame. The eight travel frames before do not count towards it.
    loop.Step(9);
    EXPECT_TRUE(input->IsBlocked());
    loop.Step(1);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests[0]->finished);
    EXPECT_TRUE(FocusButtonOn());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(TutorialScreenTest, AProviderDecidesWhereTheFocusButtonLooks) {
    Run();
    auto provider = std::make_shared<FakeProvider>();
    presenter->SetFocusProvider(provider);
    presenter->SetFocusTarget(nullptr);
    EXPECT_TRUE(FocusButtonOn()) << "a provider keeps the button on without a target";

    provider->expedition = true;
    button->InvokeClick();
    EXPECT_EQ(provider->expeditionsShown, 1);
    EXPECT_TRUE(cameras->requests.empty()) << "an expedition opens its selection and focuses nothing";

    provider->expedition = false;
    provider->target = scene->CreateGameObject("Moving")->GetTransform();
    button->InvokeClick();
    ASSERT_EQ(cameras->requests.size(), 1u) << "otherwise the provider's target is focused";
    // The target goes while the camera is still on its way, so the focus has to finish without it
    // and must still free the input.
    Engine::GameObject::Destroy(provider->target->GetGameObject());
    loop.Step(1);
    cameras->requests[0]->Focus();
    loop.Step(12);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_FALSE(FocusButtonOn()) << "a target destroyed during its focus leaves the button off";
}

TEST_F(TutorialScreenTest, ACancelledFocusLeavesNothingHeldAndTheNextFocusRuns) {
    Run();
    Engine::CancellationTokenSource cts;
    Engine::Task<> focus = presenter->FocusTargetAsync(target, 1.0f, cts.Token());
    EXPECT_TRUE(input->IsBlocked());
    cts.Cancel();
    // The cancelled wait ends on the next frame. The block, the camera request and the focused
    // flag all have to be let go by then, or the later request would be dropped as one made during
    // a running focus.
    loop.Step(1);
    EXPECT_TRUE(focus.IsCompleted());
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_TRUE(cameras->requests[0]->finished);
    EXPECT_FALSE(presenter->ScreenFocus()->IsFocused());
    presenter->FocusTarget(target);
    EXPECT_EQ(cameras->requests.size(), 2u);
}

TEST_F(TutorialScreenTest, TheClickHerePanelHoldsOneBlockHoweverOftenItIsSwitchedOn) {
    Run();
    TutorialScreenFocus& focus = *presenter->ScreenFocus();
    focus.SetClickHerePanelActive(true);
    // Switching on twice must add no second block, as the single switch-off below has to free
    // input completely.
    focus.SetClickHerePanelActive(true);
    EXPECT_TRUE(input->IsBlocked());
    EXPECT_TRUE(screen->ClickHerePanel()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(focus.IsWaitClickPanelState());
    focus.SetClickHerePanelActive(false);
    EXPECT_FALSE(input->IsBlocked());
    EXPECT_FALSE(focus.IsWaitClickPanelState());
    EXPECT_TRUE(clickAnimator->GetBool("Idle"));
}

TEST_F(TutorialScreenTest, InputIsFreeOnlyWhenTheFocusAndTheClickHerePanelAreBothReleased) {
    Run();
    // Makes Show raise the click-here panel, which blocks input by itself; the focus requested
    // below adds its own block.
    info.clickHere = true;
    presenter->Show(info, nullptr, target, false);
    EXPECT_TRUE(input->IsBlocked());
    presenter->FocusTarget(target);
    // Lowering the panel gives back one block and leaves the one the focus holds.
    presenter->ScreenFocus()->SetClickHerePanelActive(false);
    EXPECT_TRUE(input->IsBlocked());
    cameras->requests[0]->Focus();
    loop.Step(12);
    EXPECT_FALSE(input->IsBlocked());
}

TEST_F(TutorialScreenTest, TheHintShowsAfterTwoSecondsAndAgainOnlyAfterSixtyIdleSeconds) {
    Run();
    const auto hint = [&] { return Task().FocusImage->ActiveSelf(); };
    const auto framesUntil = [&](auto condition) {
        int frames = 0;
        // The bound exceeds the longest expected wait of 600 frames and ends the loop if the
        // condition is not met.
        while (!condition() && frames < 2000) {
            loop.Step();
            ++frames;
        }
        return frames;
    };
    // Counted from Run at 0.1 s a frame: 20 frames are the 2 s until the hint, 33 the 3.3 s it
    // stays up, and 600 the idle minute before the next. The tolerances allow for waits that end a
    // frame early or late.
    EXPECT_NEAR(framesUntil(hint), 20, 1);
    EXPECT_NEAR(framesUntil([&] { return !hint(); }), 33, 1);
    EXPECT_NEAR(framesUntil(hint), 600, 2);
    // The click-here panel holds the idle count; it restarts in full once the panel is down.
    EXPECT_NEAR(framesUntil([&] { return !hint(); }), 33, 1);
    // Half the idle time passes, then the panel stays up for 400 frames. A count that ran on would
    // show the hint during these, and one that merely paused would need about 300 more frames
    // afterwards, not 600.
    loop.Step(300);
    presenter->ScreenFocus()->SetClickHerePanelActive(true);
    loop.Step(400);
    presenter->ScreenFocus()->SetClickHerePanelActive(false);
    EXPECT_NEAR(framesUntil(hint), 600, 4);
}

TEST_F(TutorialScreenTest, AWaitingHintLoopAllocatesNothingPerFrame) {
    // Without a counting allocator in the binary the count would stay at 0 and the check below
    // would prove nothing.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    Run();
    // Gets past the first hint, which shows at about frame 20 and ends near frame 53; the 100
    // measured frames then fall inside the 600-frame idle wait.
    loop.Step(60);
    Tarnvale::Testing::AllocationCounter counter;
    loop.Step(100);
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(TutorialScreenTest, AScreenWithoutARequiredReferenceNamesTheField) {
    // A screen with no parts set: of its missing references, the canvas is the one this test
    // expects to see reported.
    Engine::GameObject* bare = scene->CreateGameObject("Bare");
    auto* incomplete = bare->AddComponent<TutorialScreen>();
    try {
        incomplete->RequireReferences("TutorialUiInstaller on 'Scene'");
        FAIL() << "no error";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("'Bare' has no _canvas"), std::string::npos) << e.what();
    }
    // The fixture's fully built screen must pass the same check.
    EXPECT_NO_THROW(screen->RequireReferences("here"));
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
