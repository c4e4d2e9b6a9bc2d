/*
 * Runs a popup screen with a real animator to check that a close lasts as long as the hide clip.
 * The presenter clears "IsShowing", the controller moves to the hide clip, and the event at the
 * end of that clip lets the presenter stop. The test then runs the same presenter again and closes
 * it by cancelling.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

/// The popup controller as authored for the game: "IsShowing" drives show and hide clips of
/// 0.3 s, the hide clip raises its closing event on its last frame, and a popup closed during its
/// show clip turns straight to the hide clip.
std::shared_ptr<Engine::AnimatorController> MakePopupController() {
    auto controller = std::make_shared<Engine::AnimatorController>("Popup");
    controller->AddParameter("IsShowing", Engine::AnimatorParameterType::Bool);
    const int layer = controller->AddLayer("Base");
    auto hideClip = std::make_shared<Engine::AnimationClip>("Hide", 0.3f);
    // The event time equals the clip's length, so a change to one needs the same change to the
    // other. The presenter waits for this event; without it the popup would never finish closing.
    hideClip->AddEvent(0.3f, PopupAnimation::HiddenEventName);
    const int hidden = controller->AddState(layer, "Hidden", std::make_shared<Engine::AnimationClip>("Hidden", 0.1f));
    const int show = controller->AddState(layer, "Show", std::make_shared<Engine::AnimationClip>("Show", 0.3f));
    const int shown = controller->AddState(layer, "Shown", std::make_shared<Engine::AnimationClip>("Shown", 0.1f, true));
    const int hide = controller->AddState(layer, "Hide", hideClip);
    controller->AddTransition(layer, hidden, show).When(Engine::AnimatorConditionMode::If, "IsShowing");
    controller->AddTransition(layer, show, hide).When(Engine::AnimatorConditionMode::IfNot, "IsShowing");
    // An exit time of 1 means the end of the clip, so the state changes once the show clip has
    // played through.
    controller->AddTransition(layer, show, shown).ExitTime(1.0f);
    controller->AddTransition(layer, shown, hide).When(Engine::AnimatorConditionMode::IfNot, "IsShowing");
    controller->AddTransition(layer, hide, hidden).ExitTime(1.0f);
    return controller;
}

class PopupAnimatorTest : public PresentationFixture {};

TEST_F(PopupAnimatorTest, APopupScreenStopsWhenItsHideClipEnds) {
    auto* popup = MakeViewTemplate<TestPopupScreen>("TestPopupScreen", true);
    auto* animator = popup->GetGameObject()->AddComponent<Engine::Animator>();
    animator->SetController(std::shared_ptr<const Engine::AnimatorController>(MakePopupController()));
    auto* animation = popup->GetGameObject()->AddComponent<PopupAnimation>();
    animation->SetAnimator(animator);
    popup->SetAnimation(animation);
    // The pool is built from the templates made so far, so the animator and animation have to be
    // in place first.
    BuildPools();

    RecordingPresenter<TestPopupScreen> presenter(*_factory);
    int stops = 0;
    auto stopped = presenter.OnStopAsObservable().Subscribe([&](const Engine::Unit&) { ++stops; });
    Engine::CancellationTokenSource first;
    presenter.RunAsync(ScreenOpenType::Interactable, first.Token()).Forget();
    TestPopupScreen* view = presenter.Screen();
    // The view comes from the pool and is not the template, so its animator is fetched from the
    // view itself.
    Engine::Animator* live = view->GetGameObject()->GetComponent<Engine::Animator>();
    _loop.Step(6);
    EXPECT_TRUE(live->GetBool("IsShowing"));

    view->CloseInteract();
    EXPECT_FALSE(live->GetBool("IsShowing"));
    // Depends on the fixture's frame time: two steps must fall short of the 0.3 s hide clip, and
    // the three further steps must take it past the end.
    _loop.Step(2);
    EXPECT_TRUE(presenter.IsRunning()) << "still hiding";
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    _loop.Step(3);
    EXPECT_FALSE(presenter.IsRunning());
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(stops, 1);

    // The second run gets its own source, so it can be cancelled apart from the first.
    Engine::CancellationTokenSource second;
    presenter.RunAsync(ScreenOpenType::Auto, second.Token()).Forget();
    EXPECT_TRUE(presenter.Screen()->GetGameObject()->GetComponent<Engine::Animator>()->GetBool("IsShowing"))
        << "the pooled view shows again";
    _loop.Step();
    // The first token belongs to a finished run; the second is the one that closes the current
    // popup.
    first.Cancel();
    second.Cancel();
    // Eight steps leave enough time for the hide clip even though the popup had barely begun to
    // show.
    _loop.Step(8);
    EXPECT_FALSE(presenter.IsRunning()) << "cancelling closes it after its hide clip";
    stopped->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
