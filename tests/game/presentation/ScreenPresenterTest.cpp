/*
 * Drives screen presenters through runs, closes, cancels and stops, and checks the views, hooks
 * and events that result. Two tables replay short step lists: the first covers the normal life of
 * plain, popup and bare screens, the second destroys views under a running presenter. Single tests
 * then cover what needs finer control, such as task status, reruns from a stop handler and a
 * presenter dropped during a hide. Each test builds its templates and pool before making a
 * presenter, because the presenter takes its views from the factory that this creates.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "game/presentation/ui/ScreenEntryPoint.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

// Chooses the view type, and with it how a screen ends: Plain closes at once, Popup waits for its
// hide event, and Bare has no close button to wait for.
enum class ViewKind { Plain, Popup, Bare };
// Hidden plays the part of the animation's closing event; Stop calls the presenter directly, while
// Press goes through the view.
enum class Step { Run, RunAuto, Press, Cancel, Hidden, Stop };

// The last fields are what must hold after all steps. onStops counts the OnStop hook and stops
// counts the published stop event; they differ for a popup that is still hiding, where the hook
// has run but the event has not been sent.
struct PresenterRow {
    std::string name;
    ViewKind view;
    std::vector<Step> steps;
    int closeActions;
    int onRuns;
    int onStops;
    int stops;
    bool runningAtEnd;
    ScreenOpenType openType = ScreenOpenType::Interactable;
};

std::ostream& operator<<(std::ostream& os, const PresenterRow& row) { return os << row.name; }

class ScreenPresenterTable : public PresentationFixture, public ::testing::WithParamInterface<PresenterRow> {
protected:
    // Plays one row against a presenter of view type T, running one frame after each step, and
    // then compares the counters and the state of the view.
    template <typename T>
    void RunRow(const PresenterRow& row) {
        RecordingPresenter<T> presenter(*_factory);
        int closeActions = 0;
        int stops = 0;
        auto actions = presenter.OnActionAsObservable().Subscribe([&](const ScreenActionInfo& info) {
            if (info.ActionName() == "close")
                ++closeActions;
        });
        auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) { ++stops; });
        // Held by pointer so that a cancelled source can be replaced; a source stays cancelled for
        // good, and a later run needs a token that is not.
        auto cts = std::make_unique<Engine::CancellationTokenSource>();
        T* lastView = nullptr;
        for (Step step : row.steps) {
            switch (step) {
            case Step::Run:
            case Step::RunAuto: {
                if (cts->IsCancellationRequested())
                    cts = std::make_unique<Engine::CancellationTokenSource>();
                auto openType = step == Step::Run ? ScreenOpenType::Interactable : ScreenOpenType::Auto;
                presenter.RunAsync(openType, cts->Token()).Forget();
                // Keeps the previous view when the presenter has none, so that later steps and the
                // final checks can still reach a view that was already given back.
                if (presenter.Screen())
                    lastView = presenter.Screen();
                break;
            }
            // ASSERT_NE returns from RunRow, so a row that presses before any run fails here
            // instead of dereferencing null.
            case Step::Press: ASSERT_NE(lastView, nullptr); lastView->CloseInteract(); break;
            case Step::Cancel: cts->Cancel(); break;
            case Step::Hidden:
                ASSERT_NE(lastView, nullptr);
                // The standard popup has an animation but no animator, so nothing raises the
                // hidden event by itself and the row decides when the hide ends. The template
                // keyword is required because the type of lastView depends on T.
                lastView->GetGameObject()->template GetComponent<PopupAnimation>()->Animator_Internal_OnHidden();
                break;
            case Step::Stop: presenter.Stop(); break;
            }
            _loop.Step();
        }
        EXPECT_EQ(closeActions, row.closeActions);
        EXPECT_EQ(presenter.onRunCount, row.onRuns);
        EXPECT_EQ(presenter.onStopCount, row.onStops);
        EXPECT_EQ(stops, row.stops);
        EXPECT_EQ(presenter.IsRunning(), row.runningAtEnd);
        // A running presenter must have its view active under the screen parent. Once stopped, the
        // last view must be both inactive and moved elsewhere.
        if (presenter.IsRunning()) {
            EXPECT_TRUE(presenter.Screen()->GetGameObject()->ActiveSelf());
            EXPECT_EQ(presenter.Screen()->GetScreenOpenType(), row.openType);
            EXPECT_EQ(presenter.Screen()->GetTransform()->Parent(), _screenParent);
        } else if (lastView) {
            EXPECT_FALSE(lastView->GetGameObject()->ActiveSelf()) << "a stopped view is hidden";
            EXPECT_NE(lastView->GetTransform()->Parent(), _screenParent) << "a stopped view is back in the pool";
        }
        // The handlers write to local counters, so they are disposed before the final cancel,
        // which may close a screen that the row left open.
        actions->Dispose();
        stopped->Dispose();
        cts->Cancel();
    }
};

// The view type is a template argument and the row is known only at run time, so this switch
// connects the two.
TEST_P(ScreenPresenterTable, EndsInTheExpectedState) {
    BuildStandardViews();
    const PresenterRow& row = GetParam();
    switch (row.view) {
    case ViewKind::Plain: RunRow<TestScreen>(row); break;
    case ViewKind::Popup: RunRow<TestPopupScreen>(row); break;
    case ViewKind::Bare: RunRow<TestBareScreen>(row); break;
    }
}

using enum Step;
// The numbers after the steps are close actions, OnRun calls, OnStop calls and stop events. For
// example, closing a popup without its hide event gives 1, 1, 1, 0 and still running; adding
// Hidden turns this into 1, 1, 1, 1 and stopped. A run during the hide leaves OnRun at 1, so that
// request is dropped and not queued. Cancelling a bare screen changes nothing, while Stop does
// close it.
INSTANTIATE_TEST_SUITE_P(
    Presenter, ScreenPresenterTable,
    ::testing::Values(
        PresenterRow{"run_shows_the_view", ViewKind::Plain, {Run}, 0, 1, 0, 0, true},
        PresenterRow{"run_again_while_running_keeps_the_open_type", ViewKind::Plain, {Run, RunAuto}, 0, 1, 0, 0, true},
        PresenterRow{"cancel_closes_without_a_close_action", ViewKind::Plain, {Run, Cancel}, 0, 1, 1, 1, false},
        PresenterRow{"close_button_publishes_close_once_and_stops", ViewKind::Plain, {Run, Press}, 1, 1, 1, 1, false},
        PresenterRow{"run_after_a_close_runs_again", ViewKind::Plain, {Run, Press, Run}, 1, 2, 1, 1, true},
        PresenterRow{"stop_on_a_stopped_presenter_does_nothing", ViewKind::Plain, {Stop}, 0, 0, 0, 0, false},
        PresenterRow{"popup_close_waits_for_the_hide_event", ViewKind::Popup, {Run, Press}, 1, 1, 1, 0, true},
        PresenterRow{"popup_hide_event_ends_the_stop", ViewKind::Popup, {Run, Press, Hidden}, 1, 1, 1, 1, false},
        PresenterRow{"double_close_during_hide_stops_once", ViewKind::Popup, {Run, Press, Press, Hidden}, 1, 1, 1, 1, false},
        PresenterRow{"double_stop_during_hide_stops_once", ViewKind::Popup, {Run, Stop, Stop, Hidden}, 0, 1, 1, 1, false},
        PresenterRow{"run_during_hide_shows_nothing", ViewKind::Popup, {Run, Press, Run, Hidden}, 1, 1, 1, 1, false},
        PresenterRow{"cancel_closes_a_popup_after_its_hide", ViewKind::Popup, {Run, Cancel, Hidden}, 0, 1, 1, 1, false},
        PresenterRow{"no_close_button_stays_open_on_cancel", ViewKind::Bare, {Run, Cancel}, 0, 1, 0, 0, true},
        PresenterRow{"no_close_button_closes_on_stop", ViewKind::Bare, {Run, Stop}, 0, 1, 1, 1, false}),
    [](const ::testing::TestParamInfo<PresenterRow>& info) { return info.param.name; });

/// Clears its view in OnStop whenever Screen() hands one out, as the game's presenters do, and
/// counts a destroyed view it was handed.
template <typename T>
class ViewClearingPresenter : public ScreenPresenterBase<T> {
public:
    // Works like the recording presenter, but its OnStop touches the view, which is what makes a
    // stale view visible to the tests.
    explicit ViewClearingPresenter(ScreenFactory& factory) : ScreenPresenterBase<T>(factory) {}

    int onStops = 0;
    // Counts the stops for which Screen() returned null, which is what a stop after the view's
    // destruction must see.
    int viewlessStops = 0;
    int destroyedViewsTouched = 0;

protected:
    void OnStop() override {
        ++onStops;
        // The this-> is needed because the base class depends on T, and an unqualified Screen
        // would not be looked up there.
        T* view = this->Screen();
        if (!view) {
            ++viewlessStops;
            return;
        }
        if (view->GetGameObject()->IsDestroyed())
            ++destroyedViewsTouched;
        view->CloseButtonInteractable(true);
    }
};

// Frames are explicit here: only EndFrame runs the loop. That lets a row stop the presenter while
// a destroyed object is still awaiting the end of its frame, or after it has gone. Run, Press,
// Cancel and Stop are also names in Step, whose values are already in scope unqualified.
enum class Teardown { Run, Press, DestroyView, DestroyScreens, EndFrame, Cancel, Stop };

// One teardown case; the expected counts are the same for every row, so only the steps and the
// possible rerun vary.
struct TeardownRow {
    std::string name;
    ViewKind view;
    std::vector<Teardown> steps;
    /// The screens' parent still stands, so a next run can show a view.
    bool runsAgain;
};

std::ostream& operator<<(std::ostream& os, const TeardownRow& row) { return os << row.name; }

class ScreenTeardownTable : public PresentationFixture, public ::testing::WithParamInterface<TeardownRow> {
protected:
    // Plays the steps and checks that the stop ran exactly once and without a view. Run has to
    // come first because the other steps use the view, and a row must not touch the view again
    // after destroying it and ending the frame, since the pointer is not refreshed.
    template <typename T>
    void PlayRow(const TeardownRow& row) {
        ViewClearingPresenter<T> presenter(*_factory);
        int stops = 0;
        auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) { ++stops; });
        Engine::CancellationTokenSource cts;
        T* view = nullptr;
        for (Teardown step : row.steps) {
            switch (step) {
            case Teardown::Run:
                presenter.RunAsync(ScreenOpenType::Interactable, cts.Token()).Forget();
                view = presenter.Screen();
                ASSERT_NE(view, nullptr);
                break;
            case Teardown::Press: view->CloseInteract(); break;
            case Teardown::DestroyView: Engine::GameObject::Destroy(view->GetGameObject()); break;
            // The view is a child of this parent, so destroying the parent takes the view with it.
            case Teardown::DestroyScreens: Engine::GameObject::Destroy(_screenParent->GetGameObject()); break;
            case Teardown::EndFrame: _loop.Step(); break;
            case Teardown::Cancel: cts.Cancel(); break;
            case Teardown::Stop: presenter.Stop(); break;
            }
        }
        // The presenter must notice the lost view on its own: Screen() has to return null, yet
        // OnStop and the stop event must still happen once each.
        EXPECT_EQ(presenter.destroyedViewsTouched, 0) << "the stop reached a destroyed view";
        EXPECT_EQ(presenter.onStops, 1) << "what the presenter holds beside the view is still released";
        EXPECT_EQ(presenter.viewlessStops, 1);
        EXPECT_EQ(stops, 1);
        EXPECT_FALSE(presenter.IsRunning());
        EXPECT_EQ(presenter.Screen(), nullptr);
        // Runs again with a new source, because the row may have cancelled the first. The view
        // must be a live one, so the destroyed view cannot have been returned to the pool for
        // reuse.
        if (row.runsAgain) {
            Engine::CancellationTokenSource next;
            presenter.RunAsync(ScreenOpenType::Interactable, next.Token()).Forget();
            ASSERT_NE(presenter.Screen(), nullptr) << "the next run shows a view";
            EXPECT_FALSE(presenter.Screen()->GetGameObject()->IsDestroyed()) << "the pool never got the destroyed view back";
            next.Cancel();
        }
        stopped->Dispose();
    }
};

TEST_P(ScreenTeardownTable, AStopNeverReachesADestroyedView) {
    BuildStandardViews();
    const TeardownRow& row = GetParam();
    switch (row.view) {
    case ViewKind::Plain: PlayRow<TestScreen>(row); break;
    case ViewKind::Popup: PlayRow<TestPopupScreen>(row); break;
    case ViewKind::Bare: PlayRow<TestBareScreen>(row); break;
    }
}

// The first two rows differ only in EndFrame: one stops while the view is marked destroyed, the
// other after its frame has ended. The bare row uses Stop because its run does not react to a
// cancel. Destroying the parent leaves nowhere to show a view, so that row does not run again. The
// popup row must stop without waiting for a hide event that can no longer arrive.
INSTANTIATE_TEST_SUITE_P(
    Presenter, ScreenTeardownTable,
    ::testing::Values(
        TeardownRow{"view_destroyed_then_run_cancelled", ViewKind::Plain, {Teardown::Run, Teardown::DestroyView, Teardown::Cancel}, true},
        TeardownRow{"view_freed_with_its_frame_then_run_cancelled", ViewKind::Plain,
                    {Teardown::Run, Teardown::DestroyView, Teardown::EndFrame, Teardown::Cancel}, true},
        TeardownRow{"view_destroyed_then_stopped", ViewKind::Bare, {Teardown::Run, Teardown::DestroyView, Teardown::Stop}, true},
        TeardownRow{"screens_parent_freed_then_run_cancelled", ViewKind::Plain,
                    {Teardown::Run, Teardown::DestroyScreens, Teardown::EndFrame, Teardown::Cancel}, false},
        TeardownRow{"popup_destroyed_before_its_stop", ViewKind::Popup,
                    {Teardown::Run, Teardown::DestroyView, Teardown::EndFrame, Teardown::Cancel}, true}),
    [](const ::testing::TestParamInfo<TeardownRow>& info) { return info.param.name; });

class ScreenPresenterTest : public PresentationFixture {};

// Covers the case between the tables: the stop begins with a live view and the view disappears
// while the hide is pending. The hidden event never comes, so the destruction itself has to end
// the stop.
TEST_F(ScreenPresenterTest, APopupDestroyedDuringItsHideEndsItsStop) {
    BuildStandardViews();
    ViewClearingPresenter<TestPopupScreen> presenter(*_factory);
    int stops = 0;
    auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) { ++stops; });
    Engine::CancellationTokenSource cts;
    presenter.RunAsync(ScreenOpenType::Interactable, cts.Token()).Forget();
    TestPopupScreen* view = presenter.Screen();
    view->CloseInteract();
    ASSERT_TRUE(presenter.IsRunning()) << "the hide waits for the popup's animation";
    // OnStop has already run by now and was given the view, so only the end of the hide is still
    // open.
    EXPECT_EQ(presenter.viewlessStops, 0) << "the view was alive when the stop began";

    Engine::GameObject::Destroy(view->GetGameObject());
    _loop.Step();

    EXPECT_FALSE(presenter.IsRunning());
    EXPECT_EQ(stops, 1);
    // The same token can serve again because it was never cancelled; the first run ended through
    // the close button.
    presenter.RunAsync(ScreenOpenType::Interactable, cts.Token()).Forget();
    ASSERT_NE(presenter.Screen(), nullptr);
    EXPECT_FALSE(presenter.Screen()->GetGameObject()->IsDestroyed());
    stopped->Dispose();
    cts.Cancel();
}

// Without a close button there is nothing to wait for, so the task is done as soon as the view
// shows. A completed task therefore does not mean a closed screen.
TEST_F(ScreenPresenterTest, RunWithoutACloseButtonCompletesRightAfterShowing) {
    BuildStandardViews();
    RecordingPresenter<TestBareScreen> presenter(*_factory);
    Engine::Task<> run = presenter.RunAsync(ScreenOpenType::Auto, {});
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_TRUE(presenter.IsRunning());
}

TEST_F(ScreenPresenterTest, AStopFromCodeEndsTheRunThatWaitsForTheCloseButton) {
    BuildStandardViews();
    RecordingPresenter<TestScreen> presenter(*_factory);
    Engine::CancellationTokenSource cts;
    // The task is kept instead of forgotten, because the test is about when it completes and with
    // which status.
    Engine::Task<> run = presenter.RunAsync(ScreenOpenType::Interactable, cts.Token());
    ASSERT_FALSE(run.IsCompleted()) << "the run waits for the close button";
    TestScreen* view = presenter.Screen();
    presenter.Stop();
    EXPECT_TRUE(run.IsCompleted()) << "no wait is left behind on the pooled view";
    // A stop from code counts as a normal end: the task succeeds and is neither cancelled nor
    // faulted.
    EXPECT_EQ(run.Status(), Engine::TaskStatus::Succeeded);

    // The view goes back to the pool and serves the next run; a close there ends that run only.
    std::vector<std::string> actions;
    // Subscribed after the first stop, so the list holds only what the second run sends.
    auto forwarded = presenter.OnActionAsObservable().Subscribe(
        [&](const ScreenActionInfo& info) { actions.push_back(info.ActionName()); });
    Engine::Task<> next = presenter.RunAsync(ScreenOpenType::Interactable, cts.Token());
    // The second run must get the same view, or the test would prove nothing: only a reused view
    // could still carry a wait from the first run.
    ASSERT_EQ(presenter.Screen(), view);
    view->CloseInteract();
    EXPECT_TRUE(next.IsCompleted());
    EXPECT_EQ(actions, std::vector<std::string>{"close"}) << "one close, from the run that is current";
    forwarded->Dispose();
}

// The stop event is sent from inside the close, so the handler starts a new run before
// CloseInteract returns. The presenter must have finished its own cleanup by then, or that cleanup
// would tear down the new run.
TEST_F(ScreenPresenterTest, AStopHandlerThatRunsAgainGetsAFreshRunWithItsActions) {
    BuildStandardViews();
    RecordingPresenter<TestScreen> presenter(*_factory);
    Engine::CancellationTokenSource first;
    Engine::CancellationTokenSource second;
    bool rerun = true;
    auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) {
        EXPECT_FALSE(presenter.IsRunning());
        // The exchange returns true once and leaves false, so the stop caused by the second cancel
        // does not start a third run.
        if (std::exchange(rerun, false))
            presenter.RunAsync(ScreenOpenType::Auto, second.Token()).Forget();
    });
    std::vector<std::string> actions;
    auto forwarded = presenter.OnActionAsObservable().Subscribe(
        [&](const ScreenActionInfo& info) { actions.push_back(info.ActionName()); });

    presenter.RunAsync(ScreenOpenType::Interactable, first.Token()).Forget();
    presenter.Screen()->CloseInteract();
    // The presenter is running again although nobody called it after the close: OnRun was called
    // once for the first run and once from the handler.
    ASSERT_TRUE(presenter.IsRunning());
    EXPECT_EQ(presenter.onRunCount, 2);
    presenter.Screen()->ScreenAction(ScreenParameters::Claim);
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "claim"})) << "the new run forwards its actions";

    // The first run's token no longer reaches the second run.
    first.Cancel();
    EXPECT_TRUE(presenter.IsRunning());
    second.Cancel();
    EXPECT_FALSE(presenter.IsRunning());
    stopped->Dispose();
    forwarded->Dispose();
}

// The exception from OnRun must not escape RunAsync. It is kept in the task and thrown by
// GetResult, and the screen is stopped in the usual way, with one OnStop call and one stop event.
TEST_F(ScreenPresenterTest, AFailingOnRunStopsTheScreenAndReportsTheError) {
    BuildStandardViews();
    RecordingPresenter<TestScreen> presenter(*_factory);
    presenter.failInRun = true;
    int stops = 0;
    auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) { ++stops; });
    Engine::CancellationTokenSource cts;

    Engine::Task<> run = presenter.RunAsync(ScreenOpenType::Auto, cts.Token());

    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.Status(), Engine::TaskStatus::Faulted);
    EXPECT_THROW(run.GetResult(), Engine::InvalidOperationException);
    EXPECT_FALSE(presenter.IsRunning());
    EXPECT_EQ(presenter.onStopCount, 1);
    EXPECT_EQ(stops, 1);
    // The view is back in the pool and serves the next run.
    presenter.failInRun = false;
    // The token was not cancelled by the failure, so it is used again.
    presenter.RunAsync(ScreenOpenType::Auto, cts.Token()).Forget();
    EXPECT_TRUE(presenter.IsRunning());
    stopped->Dispose();
    cts.Cancel();
}

// Actions are raised on the view and forwarded by the presenter. After the stop the view is still
// reachable through the saved pointer, but what it raises must no longer arrive.
TEST_F(ScreenPresenterTest, ActionsReachThePresenterOnlyWhileRunning) {
    BuildStandardViews();
    RecordingPresenter<TestBareScreen> presenter(*_factory);
    std::vector<std::string> actions;
    auto forwarded = presenter.OnActionAsObservable().Subscribe(
        [&](const ScreenActionInfo& info) { actions.push_back(info.ActionName()); });
    TestBareScreen* shown = nullptr;
    auto shownSub = presenter.OnShownAsObservable().Subscribe([&](TestBareScreen* const& view) { shown = view; });

    presenter.RunAsync(ScreenOpenType::Auto, {}).Forget();
    TestBareScreen* view = presenter.Screen();
    // Compared right after RunAsync with no loop step, so the shown event has to be sent during
    // the call.
    EXPECT_EQ(shown, view);
    view->ScreenAction(ScreenParameters::Go);
    presenter.Stop();
    view->ScreenAction(ScreenParameters::Leave);

    EXPECT_EQ(actions, std::vector<std::string>{"go"});
    forwarded->Dispose();
    shownSub->Dispose();
}

// Two live presenters of one screen type must not share a view, and closing one must leave the
// other open. Both use the same token, so the final cancel only has the second one left to close.
TEST_F(ScreenPresenterTest, TwoPresentersOfOneTypeGetTheirOwnViews) {
    BuildStandardViews();
    RecordingPresenter<TestScreen> a(*_factory);
    RecordingPresenter<TestScreen> b(*_factory);
    Engine::CancellationTokenSource cts;
    a.RunAsync(ScreenOpenType::Auto, cts.Token()).Forget();
    b.RunAsync(ScreenOpenType::Auto, cts.Token()).Forget();
    ASSERT_NE(a.Screen(), nullptr);
    EXPECT_NE(a.Screen(), b.Screen());
    a.Screen()->CloseInteract();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    cts.Cancel();
    EXPECT_FALSE(b.IsRunning());
}

// The pool knows only TestScreen here, so no view can be made for the bare screen. The run fails
// through its task before OnRun is reached, which is why the count stays 0.
TEST_F(ScreenPresenterTest, AViewTypeWithoutATemplateFailsTheRun) {
    MakeViewTemplate<TestScreen>("TestScreen", true);
    BuildPools();
    RecordingPresenter<TestBareScreen> presenter(*_factory);
    Engine::Task<> run = presenter.RunAsync(ScreenOpenType::Auto, {});
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_THROW(run.GetResult(), Engine::InvalidOperationException);
    EXPECT_FALSE(presenter.IsRunning());
    EXPECT_EQ(presenter.onRunCount, 0);
}

TEST_F(ScreenPresenterTest, FactoryHandsOutInactiveViewsUnderTheScreenParent) {
    BuildStandardViews();
    TestScreen* view = _factory->Create<TestScreen>();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(view->GetTransform()->Parent(), _screenParent);
    // Destroy on the factory gives the view back to the pool and does not destroy the object, as
    // the next Create shows by returning the same pointer.
    _factory->Destroy(view);
    EXPECT_EQ(_factory->Create<TestScreen>(), view) << "the pool hands the same view out again";
}

// The hide outlives its presenter: the view and its animation belong to the scene, while whatever
// waits for the hidden event was started by a presenter that is now gone.
TEST_F(ScreenPresenterTest, APresenterDroppedDuringAHideIsNotTouchedWhenTheHideEnds) {
    BuildStandardViews();
    auto presenter = std::make_unique<RecordingPresenter<TestPopupScreen>>(*_factory);
    Engine::CancellationTokenSource cts;
    presenter->RunAsync(ScreenOpenType::Interactable, cts.Token()).Forget();
    // Fetched before the reset, since afterwards there is no presenter to ask.
    TestPopupScreen* view = presenter->Screen();
    view->CloseInteract();
    presenter.reset();
    view->GetGameObject()->GetComponent<PopupAnimation>()->Animator_Internal_OnHidden();
    // Cancelling after the presenter is gone checks that the token holds no callback that still
    // reaches for it.
    cts.Cancel();
    _loop.Step();
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf()) << "the view still finished hiding";
}

TEST(ScreenEntryPointTest, NamesEachEntryPointAndRejectsOthers) {
    const std::vector<std::pair<ScreenEntryPointType, std::string_view>> rows{
        {ScreenEntryPointType::MainUI, "mainUI"}, {ScreenEntryPointType::Top, "ui_top"},
        {ScreenEntryPointType::Bot, "ui_bot"},    {ScreenEntryPointType::Left, "ui_left"},
        {ScreenEntryPointType::Right, "ui_right"}};
    for (const auto& [type, name] : rows)
        EXPECT_EQ(ScreenEntryPoint::GetEntryPointName(type), name);
    // The cast must give a value that names no entry point. If an enumerator with the value 5 is
    // added, this check needs another number.
    EXPECT_THROW(ScreenEntryPoint::GetEntryPointName(static_cast<ScreenEntryPointType>(5)),
                 Engine::NotImplementedException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
