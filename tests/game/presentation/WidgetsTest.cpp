/*
 * Tests widgets assembled in code instead of loaded from templates. The base fixture class adds
 * helpers that make labels and images under a parent; a test hands these to the widget through its
 * SetParts or setter methods, calls the widget and reads the labels, fills and scales back.
 * Anything animated is moved on by stepping the fixture's loop in 0.1 s frames, and popup
 * animations are ended by raising their event directly. The spinner and the press tween have
 * fixtures of their own with a ready-made object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Rotation.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/widgets/ButtonTween.h"
#include "game/presentation/widgets/ConfirmationPopup.h"
#include "game/presentation/widgets/ConsumablesButton.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "game/presentation/widgets/ProgressView.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

class WidgetsTest : public PresentationFixture {
protected:
    // The authored text matters for widgets that use a label's initial text as their number
    // format, such as "{0}/{1}".
    Engine::Text* MakeText(Engine::Transform* parent, const std::string& name, const std::string& authored) {
        auto* text = MakeRect(parent, name, {0, 0}, {200, 60})->GetGameObject()->AddComponent<Engine::Text>();
        text->SetText(authored);
        return text;
    }
    Engine::Image* MakeImage(Engine::Transform* parent, const std::string& name) {
        return MakeRect(parent, name, {0, 0}, {200, 20})->GetGameObject()->AddComponent<Engine::Image>();
    }
};

// No late bar is supplied here, so the view also has to work with that part left null.
TEST_F(WidgetsTest, ProgressViewSwapsTheAmountForTheFullLabelWhenFull) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Progress", {0, 0}, {300, 100});
    Engine::RectTransform* amountBlock = MakeRect(root, "AmountBlock", {0, 0}, {200, 60});
    ProgressView::Parts parts;
    parts.amountPanel = amountBlock;
    parts.amountLabel = MakeText(amountBlock, "Amount", "{0}/{1}");
    parts.fullLabel = MakeText(root, "Full", "FULL");
    parts.progressFillImage = MakeImage(root, "Fill");
    auto* view = root->GetGameObject()->AddComponent<ProgressView>();
    view->SetParts(parts);

    view->SetProgress(2, 5);
    EXPECT_EQ(parts.amountLabel->GetText(), "2/5");
    EXPECT_TRUE(amountBlock->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(parts.fullLabel->GetGameObject()->ActiveSelf());
    // The fill is the plain share, 2 / 5 = 0.4.
    EXPECT_FLOAT_EQ(parts.progressFillImage->FillAmount(), 0.4f);

    // Reaching the maximum hides the whole amount block and not just its label, and shows the full
    // label in its place.
    view->SetProgress(5, 5);
    EXPECT_FALSE(amountBlock->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(parts.fullLabel->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(parts.progressFillImage->FillAmount(), 1.0f);
}

// The late bar trails the main one: it climbs to a new value over time, and starts again from
// empty when the value drops. Both labels are left out, so the view must also accept null text
// parts.
TEST_F(WidgetsTest, ProgressViewLateBarFollowsUpAndRestartsOnADecrease) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Progress", {0, 0}, {300, 100});
    ProgressView::Parts parts;
    parts.progressFillImage = MakeImage(root, "Fill");
    parts.lateProgressFillImage = MakeImage(root, "Late");
    // Starts empty so that the climb to 0.8 can be seen; a bar that was already full would hide
    // it.
    parts.lateProgressFillImage->SetFillAmount(0.0f);
    auto* view = root->GetGameObject()->AddComponent<ProgressView>();
    view->SetParts(parts);

    view->SetProgress(8, 10);
    // Read before any frame has passed: SetProgress alone must not move the late bar upward.
    EXPECT_FLOAT_EQ(parts.lateProgressFillImage->FillAmount(), 0.0f);
    // 14 frames are 1.4 s, by which time the late bar must have arrived at its target.
    _loop.Step(14);
    EXPECT_FLOAT_EQ(parts.lateProgressFillImage->FillAmount(), 0.8f);

    view->SetProgress(5, 10);
    EXPECT_FLOAT_EQ(parts.lateProgressFillImage->FillAmount(), 0.0f) << "a decrease restarts from empty";
    _loop.Step(14);
    EXPECT_FLOAT_EQ(parts.lateProgressFillImage->FillAmount(), 0.5f);
}

// Two labels with different formats get the same amount, and each must keep its own wording around
// the number.
TEST_F(WidgetsTest, ConsumablesButtonFillsEachLabelsOwnFormat) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Pay", {0, 0}, {300, 120});
    Engine::Text* a = MakeText(root, "A", "x{0}");
    Engine::Text* b = MakeText(root, "B", "Pay {0}");
    Engine::GameObject* on = MakeRect(root, "On", {0, 0}, {10, 10})->GetGameObject();
    Engine::GameObject* off = MakeRect(root, "Off", {0, 0}, {10, 10})->GetGameObject();
    auto* button = root->GetGameObject()->AddComponent<Consumables::ConsumablesButton>();
    button->SetParts(nullptr, on, off, {}, {a, b}, true);

    button->SetAmount(1500);
    EXPECT_EQ(a->GetText(), "x1.5k");
    EXPECT_EQ(b->GetText(), "Pay 1.5k");
    // After the first call the label reads "Pay 1.5k" and has no placeholder left. The second call
    // can only work if the format was stored beforehand.
    button->SetAmount(20);
    EXPECT_EQ(b->GetText(), "Pay 20") << "the first captured format is kept";

    button->SetEnabled(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    // Nothing is checked afterwards; the call just has to return normally with the parts given
    // above.
    button->SetIcon("Wood");
}

// Hiding is finished by the animation's event and not by time, so the test steps no frames at all.
TEST_F(WidgetsTest, ConfirmationPopupWaitsForItsHideEvent) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Confirm", {0, 0}, {400, 300});
    auto* animation = root->GetGameObject()->AddComponent<PopupAnimation>();
    auto* popup = root->GetGameObject()->AddComponent<ConfirmationPopup>();
    popup->SetParts(animation, nullptr);
    popup->SetShowing(false);
    // Asked for twice while hiding, so that the single event below has to complete both tasks.
    Engine::Task<> wait = popup->WaitForHideAsync();
    Engine::Task<> same = popup->WaitForHideAsync();
    EXPECT_FALSE(wait.IsCompleted());
    // The event is recognised by its name, so this string must match the one the animation
    // component listens for.
    animation->OnAnimationEvent(Engine::AnimationEvent{1.0f, "Animator_Internal_OnHidden", "", 0, 0});
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_TRUE(same.IsCompleted()) << "one pending wait is shared";
    EXPECT_FALSE(popup->WaitForHideAsync().IsCompleted()) << "a finished wait is not reused";
}

// Without cancellation, code awaiting the hide would wait forever for an event that a destroyed
// popup can no longer raise.
TEST_F(WidgetsTest, PopupHideWaitIsCancelledWhenThePopupIsDestroyed) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Popup", {0, 0}, {400, 300});
    auto* animation = root->GetGameObject()->AddComponent<PopupAnimation>();
    Engine::Task<> wait = animation->WaitForHideAsync();
    Engine::GameObject::Destroy(root->GetGameObject());
    // The cancellation is checked after a frame has passed, which gives the destruction time to
    // take effect.
    _loop.Step();
    // A cancelled task counts as completed too, so the status has to be read separately to tell
    // the two apart.
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.Status(), Engine::TaskStatus::Canceled);
}

// Wires the screen by hand and checks both directions: text going into the label and a click
// coming out through the observable.
TEST_F(WidgetsTest, SimplePopupWritesItsLabelAndForwardsItsButton) {
    Engine::RectTransform* root = MakeRect(_canvasRect, "Simple", {0, 0}, {400, 300});
    auto* screen = root->GetGameObject()->AddComponent<SimplePopupScreen>();
    Engine::Text* label = MakeText(root, "Label", "");
    Engine::Image* buttonImage = MakeImage(root, "Button");
    auto* button = buttonImage->GetGameObject()->AddComponent<Engine::Button>();
    screen->SetLabel(label);
    screen->SetButton(button);
    int clicks = 0;
    auto sub = screen->OnButtonClickAsObservable().Subscribe([&](const Engine::Unit&) { ++clicks; });
    screen->SetLabelText("Collect");
    // Here the path begins at the canvas, because the popup was built directly under it.
    _driver.Click("Canvas/Simple/Button");
    EXPECT_EQ(label->GetText(), "Collect");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(screen->Name(), "simple_popup");
    sub->Dispose();
}

// Puts the spinner on the same object it rotates, so disabling that object stops the spinner as
// well.
class SpinnerTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        _root = MakeRect(_canvasRect, "Spinner", {0, 0}, {100, 100});
        _spinner = _root->GetGameObject()->AddComponent<Ollavine::Ui::LoadingSpinnerView>();
        _spinner->SetRotateRoot(_root);
    }
    // The spin is around z, so the other two angles are of no interest.
    float Angle() const { return Engine::Rotation::ToEuler(_root->LocalRotation()).z; }

    Engine::RectTransform* _root = nullptr;
    Ollavine::Ui::LoadingSpinnerView* _spinner = nullptr;
};

// One turn a second is 360 degrees, so three 0.1 s frames give 0.3 * 360 = 108.
TEST_F(SpinnerTest, TurnsOnceASecondAndStartsOnce) {
    _spinner->SetTweening(true);
    _spinner->SetTweening(true);
    // Kill returns how many tweens it removed for this target. A second SetTweening(true) that
    // started another spin would make it 2.
    EXPECT_EQ(_tweens.Kill(_root), 1) << "one spin";
    // The spin was killed from outside, so the spinner is switched off and on again to make it
    // start a new one.
    _spinner->SetTweening(false);
    _spinner->SetTweening(true);
    _loop.Step(3);
    EXPECT_NEAR(Angle(), 108.0f, 0.5f);
}

// SetTweening is not called again after the object returns: enabling it must be enough to resume.
// One frame from upright is 36 degrees, whereas carrying on from 108 would give 144.
TEST_F(SpinnerTest, RestartsUprightAfterItsObjectWasDisabled) {
    _spinner->SetTweening(true);
    _loop.Step(3);
    ASSERT_GT(Angle(), 1.0f);
    _root->GetGameObject()->SetActive(false);
    _loop.Step();
    _root->GetGameObject()->SetActive(true);
    _loop.Step();
    EXPECT_NEAR(Angle(), 36.0f, 0.5f) << "one frame from upright, not on from where it stopped";
}

// Tests the ButtonTween from the widgets folder. The utilities hold another class of the same name
// in a different namespace, so the qualified name matters here.
class ButtonTweenTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        Engine::Image* image = MakeImage(_canvasRect, "Press");
        _button = image->GetGameObject()->AddComponent<Engine::Button>();
        _tween = image->GetGameObject()->AddComponent<Marrowick::Ui::ButtonTween>();
        _loop.Step();
    }
    float Scale() const { return _button->GetTransform()->LocalScale().x; }

    Engine::Button* _button = nullptr;
    Marrowick::Ui::ButtonTween* _tween = nullptr;
    Engine::PointerEventData _event{};
};

// One 0.1 s frame is enough for the full growth to 1.2, and two frames are enough to return to 1.
TEST_F(ButtonTweenTest, GrowsOnPressAndShrinksBackOnRelease) {
    _tween->OnPointerDown(_event);
    _loop.Step();
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    _tween->OnPointerUp(_event);
    _loop.Step(2);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

// With the time scale at 0 the game's own time stands still, so the growth has to run on unscaled
// time. Buttons in a pause menu depend on this.
TEST_F(ButtonTweenTest, RunsWhileTheGameIsPaused) {
    _loop->SetTimeScale(0.0f);
    _tween->OnPointerDown(_event);
    _loop.Step();
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    _loop->SetTimeScale(1.0f);
}

// The tween has to look at the button's state on the press itself, so a disabled button gives no
// sign of reacting.
TEST_F(ButtonTweenTest, IgnoresPressesWhileNotInteractable) {
    _button->SetInteractable(false);
    _tween->OnPointerDown(_event);
    _loop.Step();
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
