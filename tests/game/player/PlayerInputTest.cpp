/*
 * Tests the player's input from raw pointer and key events up to the joystick on screen. The
 * fixtures stack: InputRig supplies the loop, pointer, keys and rectangle, PlayerInputFixture adds
 * a sampling input service, and BlockFixture a button that blocks it. Events are fed in by hand,
 * and the sampled readings follow on the next loop step, while blocking takes effect at once. The
 * joystick presenter is checked against a recording view, and the real view is checked on its own
 * with tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Keyboard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/input/GameInputService.h"
#include "game/presentation/ui/JoystickInputView.h"
#include "game/presentation/ui/PlayerInputBlock.h"
#include "game/player/input/JoystickPresenter.h"
#include "game/player/input/PlayerInputService.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Gameplay::Player {
namespace {

using Ui::ButtonsPlayerInputBlock;
using Ui::PlayerInputView;

// Near the origin, so that a drag of 5e-6 units survives the pointer's float position.
constexpr glm::vec2 kPress{0.5f, 0.25f};

/// A pointer, the keys and an input rectangle at the screen's origin, so local units are pixels.
struct InputRig {
    Tarnvale::Testing::LoopStepper loop{0.02f};
    Engine::SceneManager scenes;
    Engine::Scene* scene = scenes.CreateScene("Input");
    Engine::EventSystem events;
    Engine::Keyboard keys;
    Engine::RectTransform* rect = scene->CreateGameObject("JoystickArea")->AddComponent<Engine::RectTransform>();

    void Press(glm::vec2 at = kPress) { events.ProcessPointer(0, at, true); }
    // The offset is taken from kPress and not from the current position, so a second Drag replaces
    // the first instead of adding to it.
    void Drag(glm::vec2 by) { events.ProcessPointer(0, kPress + by, true); }
    // Lets go where the pointer last was, so the release is not a move as well.
    void Release() { events.ProcessPointer(0, events.PointerPosition(0), false); }
};

/// The player's input over the rig, sampling from the start.
struct PlayerInputFixture : InputRig {
    // Built after the rig and destroyed before it, so the rectangle, events and keys it refers to
    // outlive it.
    PlayerInputService input{rect, nullptr, events, &keys};
    PlayerInputFixture() { input.RunAsync().Forget(); }
    ~PlayerInputFixture() {
        // The step after the dispose runs while the loop still exists, before the members go.
        input.Dispose();
        loop.Step();
    }
    /// A press, one frame, then the drag and one more frame.
    void PressAndDrag(glm::vec2 by) {
        Press();
        // This frame samples the press at kPress as the centre from which the drag is then
        // measured.
        loop.Step();
        Drag(by);
        loop.Step();
    }
};

// Compares each component within 1e-4. It serves for points as well as directions.
void ExpectDirection(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

struct DragCase {
    std::string name;
    glm::vec2 drag;
    float power;
    glm::vec2 direction;
};

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, GivesPowerUpToOneUnitAndTheUnitDirection) {
    PlayerInputFixture f;
    f.PressAndDrag(GetParam().drag);
    // The tolerance is finer than the smallest drag in the table, so a power of 5e-6 is told apart
    // from 0.
    EXPECT_NEAR(f.input.GetPower(), GetParam().power, 1e-6f);
    ExpectDirection(f.input.GetDirection(), GetParam().direction);
    glm::vec2 start;
    ASSERT_TRUE(f.input.TryGetPointerDownLocalPoint(start));
    ExpectDirection(start, kPress);
}

// Power is the length of the drag capped at 1, and the direction is the drag divided by its
// length: {30, -40} is 50 long, which gives power 1 and {0.6, -0.8}. Below the threshold the
// direction drops to zero while the power still reports the tiny length.
INSTANTIATE_TEST_SUITE_P(PlayerInput, Drag,
                         ::testing::Values(DragCase{"press_without_drag", {0, 0}, 0.0f, {0, 0}},
                                           DragCase{"half_a_unit", {0, 0.5f}, 0.5f, {0, 1}},
                                           DragCase{"one_unit", {1, 0}, 1.0f, {1, 0}},
                                           DragCase{"far", {30, -40}, 1.0f, {0.6f, -0.8f}},
                                           DragCase{"under_the_direction_threshold", {0, 5e-6f}, 5e-6f, {0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerInput, AReleaseResetsEverythingAndTheNextPressIsANewCentre) {
    PlayerInputFixture f;
    f.PressAndDrag({0, 1});
    f.Release();
    // The release is sampled in a frame of its own before the next press, so the new press cannot
    // be taken for a continued drag.
    f.loop.Step();
    EXPECT_EQ(f.input.GetPower(), 0.0f);
    glm::vec2 start;
    EXPECT_FALSE(f.input.TryGetPointerDownLocalPoint(start));
    EXPECT_FALSE(f.input.IsMoving());
    f.Press({500, 500});
    f.loop.Step();
    ASSERT_TRUE(f.input.TryGetPointerDownLocalPoint(start));
    ExpectDirection(start, {500, 500});
}

TEST(PlayerInput, WhileAnyHandleIsHeldTheReadingsAreZeroButSamplingGoesOn) {
    PlayerInputFixture f;
    f.PressAndDrag({0, 1});
    auto first = f.input.BlockInput();
    auto second = f.input.BlockInput();
    // One handle is given back twice while the other is still held. If handles were merely counted
    // down, the second dispose would lift the block.
    first->Dispose();
    first->Dispose(); // a second dispose of one handle releases nothing more
    f.loop.Step();
    EXPECT_TRUE(f.input.IsBlocked());
    EXPECT_EQ(f.input.GetPower(), 0.0f);
    ExpectDirection(f.input.GetDirection(), {0, 0});
    glm::vec2 start;
    EXPECT_FALSE(f.input.TryGetPointerDownLocalPoint(start));
    EXPECT_TRUE(f.input.IsMoving()) << "the walk flag reads the raw direction";

    // Released mid-touch: the walk resumes from the first press, with no new press.
    second->Dispose();
    f.loop.Step();
    EXPECT_FALSE(f.input.IsBlocked());
    // The full power returns without a new drag, because the touch was followed all through the
    // block.
    EXPECT_EQ(f.input.GetPower(), 1.0f);
    ASSERT_TRUE(f.input.TryGetPointerDownLocalPoint(start));
    ExpectDirection(start, kPress);
}

struct KeysCase {
    std::string name;
    std::vector<std::string> held;
    float power;
    glm::vec2 direction;
};

class Keys : public ::testing::TestWithParam<KeysCase> {};

// No pointer goes down here, so there is no press point, and that is what keeps the joystick from
// being drawn.
TEST_P(Keys, SteerAsTheJoystickDoesAndDrawNoJoystick) {
    PlayerInputFixture f;
    for (const auto& key : GetParam().held)
        f.keys.SetKey(key, true);
    f.loop.Step();
    EXPECT_EQ(f.input.GetPower(), GetParam().power);
    ExpectDirection(f.input.GetDirection(), GetParam().direction);
    glm::vec2 start;
    EXPECT_FALSE(f.input.TryGetPointerDownLocalPoint(start));
}

// Held keys add up to one vector, which is then normalised: W and D give {1, 1}, so the direction
// is 0.7071 on each axis, and the power stays 1 and not 1.41. W and S add up to zero and give no
// power.
INSTANTIATE_TEST_SUITE_P(PlayerInput, Keys,
                         ::testing::Values(KeysCase{"W", {"W"}, 1.0f, {0, 1}},
                                           KeysCase{"W_and_D", {"W", "D"}, 1.0f, {0.70710677f, 0.70710677f}},
                                           KeysCase{"W_and_S_cancel", {"W", "S"}, 0.0f, {0, 0}},
                                           KeysCase{"arrows", {"Down", "Left"}, 1.0f, {-0.70710677f, -0.70710677f}},
                                           KeysCase{"other_keys", {"Space"}, 0.0f, {0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST(PlayerInput, ATrackedTouchWinsOverTheKeysAndBlockedKeysGiveNothing) {
    PlayerInputFixture f;
    f.keys.SetKey("W", true);
    // W is held throughout, yet the reading is the drag's {1, 0}. The key's {0, 1} appears once
    // the touch has ended.
    f.PressAndDrag({1, 0});
    ExpectDirection(f.input.GetDirection(), {1, 0});
    f.Release();
    f.loop.Step();
    ExpectDirection(f.input.GetDirection(), {0, 1});
    auto block = f.input.BlockInput();
    // There is no step after the block was taken, so it has to act on the reading itself and not
    // wait for the next sample.
    EXPECT_EQ(f.input.GetPower(), 0.0f);
    ExpectDirection(f.input.GetDirection(), {0, 0});
    block->Dispose();
}

struct LengthCase {
    std::string name;
    float drag;
    float power;
};

class GameInputLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GameInputLength, DividesTheDragByTheFullPowerLength) {
    InputRig rig;
    // The last argument is the drag length that gives full power. The keyboard is null, so this
    // service is steered by the pointer alone.
    GameInputService input(rig.rect, nullptr, rig.events, nullptr, 100.0f);
    input.RunAsync().Forget();
    rig.Press();
    rig.loop.Step();
    rig.Drag({GetParam().drag, 0});
    rig.loop.Step();
    EXPECT_NEAR(input.GetPower(), GetParam().power, 1e-6f);
    ExpectDirection(input.GetDirection(), {1, 0});
    input.Dispose();
    rig.loop.Step();
}

// With a length of 100, a drag of 50 gives 0.5, and 150 gives 1.5, which is capped at 1.
INSTANTIATE_TEST_SUITE_P(GameInput, GameInputLength,
                         ::testing::Values(LengthCase{"half", 50, 0.5f}, LengthCase{"past_full", 150, 1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST(GameInput, AFullPowerLengthThatIsNotAPositiveNumberIsRefusedByName) {
    InputRig rig;
    // NaN needs a case of its own: every ordered comparison with it is false, so a plain check for
    // "zero or less" lets it through.
    for (float bad : {0.0f, -2.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        try {
            GameInputService input(rig.rect, nullptr, rig.events, nullptr, bad);
            // Records the failure without leaving the test, so the remaining values are still
            // tried.
            ADD_FAILURE() << bad << " was taken";
        } catch (const Engine::ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("full-power drag length"), std::string::npos) << e.what();
            // For 0 and -2.5 the message must also quote the refused value.
            EXPECT_NE(std::string(e.what()).find(bad == -2.5f ? "-2.5" : (bad == 0.0f ? "0" : "")), std::string::npos);
        }
    }
}

/// A view that records what the presenter asks of it.
struct RecordingView {
    int fades = 0;
    int presents = 0;
    glm::vec2 lastPoint{0.0f};
    glm::vec2 lastValue{0.0f};
    // The presenter takes its view as a template argument, so a plain struct with Init,
    // PresentInput and Fade is enough and no base class is needed.
    void Init() {}
    void PresentInput(glm::vec2 point, glm::vec2 value) {
        ++presents;
        lastPoint = point;
        lastValue = value;
    }
    void Fade() { ++fades; }
};

TEST(PlayerInputPresenter, DrawsEveryFrameOfATouchAndFadesOncePerReleaseOrBlock) {
    PlayerInputFixture f;
    RecordingView view;
    JoystickPresenter<RecordingView, PlayerInputService> presenter(view, f.input);
    presenter.Init();
    presenter.RunAsync().Forget();
    f.PressAndDrag({0, 0.5f});
    f.loop.Step();
    EXPECT_GE(view.presents, 2);
    ExpectDirection(view.lastPoint, kPress);
    // The view is given direction times power, so half a unit upwards arrives as {0, 0.5} and not
    // as a unit vector.
    ExpectDirection(view.lastValue, {0, 0.5f});
    EXPECT_EQ(view.fades, 0) << "hidden from the start: nothing to fade";

    auto block = f.input.BlockInput();
    auto second = f.input.BlockInput();
    // One of the two blocks is given back and the input stays blocked. The five frames that follow
    // must still bring a single fade.
    second->Dispose();
    f.loop.Step(5);
    EXPECT_EQ(view.fades, 1);
    block->Dispose();
    // The touch is still held, so this frame draws the joystick again. Without it the release
    // would find nothing shown to fade.
    f.loop.Step();
    f.Release();
    f.loop.Step(5);
    EXPECT_EQ(view.fades, 2);
    presenter.Dispose();
}

/// A joystick view of a 260 ring and a 110 knob under a root, on a tween manager of its own.
struct ViewFixture : InputRig {
    Engine::TweenManager tweens;
    // Remembers the manager that was current, so that the destructor can put it back.
    Engine::TweenManager* previous = Engine::TweenManager::SetCurrent(&tweens);
    PlayerInputView* view = nullptr;
    Engine::Image* ring = nullptr;
    Engine::Image* knob = nullptr;
    Engine::RectTransform* root = nullptr;

    ViewFixture() {
        tweens.Attach(loop.Loop());
        view = rect->GetGameObject()->AddComponent<PlayerInputView>();
        root = rect->GetGameObject()->CreateChild("Joystick")->AddComponent<Engine::RectTransform>();
        // MakeImage hangs its object under root, so root has to be set by now.
        ring = MakeImage("Ring", 260, {0.1f, 0.1f, 0.1f, 0.4f});
        knob = MakeImage("Knob", 110, {0.9f, 0.9f, 0.9f, 0.8f});
        view->Set(root, ring, knob, 0.25f);
        view->Init();
    }
    ~ViewFixture() {
        tweens.Detach();
        Engine::TweenManager::SetCurrent(previous);
    }
    Engine::Image* MakeImage(const std::string& name, float size, Engine::Color color) {
        auto* object = root->GetGameObject()->CreateChild(name);
        auto* r = object->AddComponent<Engine::RectTransform>();
        // The size has to be in place before the view's Init, as the knob's travel is worked out
        // from the sizes of the ring and the knob.
        r->SetSizeDelta({size, size});
        auto* image = object->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }
};

TEST(JoystickInputView, ShowsAtThePressWithTheKnobWithinTheRingAndFadesToHidden) {
    ViewFixture f;
    EXPECT_FLOAT_EQ(f.view->Multiplier(), 75.0f) << "ring radius 130 less knob radius 55";
    EXPECT_FALSE(f.root->GetGameObject()->ActiveSelf());

    f.view->PresentInput({40, 60}, {0, 1});
    EXPECT_TRUE(f.root->GetGameObject()->ActiveSelf());
    EXPECT_EQ(f.root->AnchoredPosition(), glm::vec2(40, 60));
    // The knob sits at the input value times the multiplier: {0, 1} times 75 is {0, 75}.
    EXPECT_EQ(f.knob->GetRectTransform()->AnchoredPosition(), glm::vec2(0, 75));
    f.view->PresentInput({40, 60}, {0, 0});
    EXPECT_EQ(f.knob->GetRectTransform()->AnchoredPosition(), glm::vec2(0, 75)) << "a zero input keeps the knob";

    f.view->Fade();
    // Five steps leave the fade part of the way: the ring is paler but not yet hidden.
    f.loop.Step(5);
    EXPECT_LT(f.ring->GetColor().a, 0.4f);
    f.view->PresentInput({0, 0}, {1, 0});
    EXPECT_FLOAT_EQ(f.ring->GetColor().a, 0.4f) << "a new press stops the fade and gives the colours back";
    EXPECT_FLOAT_EQ(f.knob->GetColor().a, 0.8f);
    // Long enough for the earlier fade to have ended. A root that is still active shows that the
    // fade was stopped and not merely covered up.
    f.loop.Step(20);
    EXPECT_TRUE(f.root->GetGameObject()->ActiveSelf());

    f.view->Fade();
    // The same twenty steps, this time with nothing to stop the fade, end with the root hidden.
    f.loop.Step(20);
    EXPECT_FALSE(f.root->GetGameObject()->ActiveSelf());
}

/// A 100 x 100 button at the bottom left of an overlay canvas, watched by a buttons input block.
struct BlockFixture : PlayerInputFixture {
    Engine::Button* button = nullptr;
    ButtonsPlayerInputBlock* block = nullptr;

    BlockFixture() {
        // The screen size is shared by all canvases, so the fixture sets it itself instead of
        // relying on what an earlier test left.
        Engine::Canvas::SetScreenSize({1000, 2000});
        Engine::GameObject* canvas = scene->CreateGameObject("Hud");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* object = canvas->CreateChild("Shop");
        auto* r = object->AddComponent<Engine::RectTransform>();
        // Anchor, pivot and position are all zero, so the button covers 0 to 100 on both axes: a
        // press at (50, 50) hits it and one at (500, 500) misses.
        r->SetAnchoring({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
        object->AddComponent<Engine::Image>();
        button = object->AddComponent<Engine::Button>();
        block = canvas->AddComponent<ButtonsPlayerInputBlock>();
        block->SetButtons({button});
        // Switched off and on after SetButtons, so that its enable runs with the button already in
        // the list.
        block->SetEnabled(false);
        block->SetEnabled(true);
        // The pointer shares ownership with an empty one, so it refers to the fixture's input
        // without ever deleting it. The input is a member of the base fixture and is destroyed
        // there.
        block->Construct(std::shared_ptr<Ui::IPlayerInputBlocker>(std::shared_ptr<void>(), &input));
    }
    void PressButton() { events.ProcessPointer(0, {50, 50}, true); }
};

TEST(ButtonsPlayerInputBlock, APressOnAWatchedButtonBlocksUntilItsRelease) {
    BlockFixture f;
    f.PressButton();
    // Checked without a loop step: the button passes its press on while the pointer event is being
    // processed.
    EXPECT_TRUE(f.input.IsBlocked());
    f.events.ProcessPointer(0, {50, 50}, false);
    EXPECT_FALSE(f.input.IsBlocked());
    f.events.ProcessPointer(0, {500, 500}, true);
    EXPECT_FALSE(f.input.IsBlocked()) << "a press elsewhere walks";
    f.events.ProcessPointer(0, {500, 500}, false);
}

TEST(ButtonsPlayerInputBlock, TheButtonsOrTheBlocksDisableGivesTheBlockBack) {
    BlockFixture f;
    f.PressButton();
    // The button is hidden with the pointer still down, so no normal release reaches it. The block
    // has to be given back by the disable itself.
    f.button->GetGameObject()->SetActive(false);
    EXPECT_FALSE(f.input.IsBlocked()) << "the button went while pressed";
    // Ends the first press before the button returns, so that the next one counts as a new press.
    f.events.ProcessPointer(0, {50, 50}, false);
    f.button->GetGameObject()->SetActive(true);

    f.PressButton();
    ASSERT_TRUE(f.input.IsBlocked());
    // This time the watcher is switched off while the button stays pressed. It must give back what
    // it holds, which the count of 0 confirms.
    f.block->SetEnabled(false);
    EXPECT_FALSE(f.input.IsBlocked());
    EXPECT_EQ(f.block->HeldBlocks(), 0);
}

} // namespace
} // namespace Tarnvale::Gameplay::Player
