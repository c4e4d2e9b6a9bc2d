/*
 * Tests the small helpers that views are built from: billboards, pickup popups, alignment, width
 * limits, canvas sorting, line points, animator behaviours, shaft rotation, and press and
 * interaction tweens. Most tests build a few objects in the fixture's scene, add the component
 * under test and step the loop by hand, so time moves in known 0.1 s frames. Several components
 * read their setup when they awake, so those objects are kept inactive until their parts are set.
 * Cases that differ only in numbers are table rows run through a parameterized fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/async/PlayerLoop.h"
#include "engine/scene/Rotation.h"
#include "engine/ui/ICanvasCamera.h"
#include "game/core/pools/level/PickupPopupsPool.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/presentation/ui/PickupPopupView.h"
#include "game/presentation/utils/AlignByTransform.h"
#include "game/presentation/utils/AnimatorTools.h"
#include "game/presentation/utils/ButtonTween.h"
#include "game/presentation/utils/CanvasExtension.h"
#include "game/presentation/utils/LineRendererExtension.h"
#include "game/presentation/utils/MaxWidthLimiter.h"
#include "game/presentation/utils/RotateShaft.h"
#include "game/presentation/utils/ScaleInteractionView.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using namespace Utils::Extensions;

// Adds nothing to the base. It gives these tests a suite name and serves as the parent of the
// parameterized fixtures below.
class ViewUtilitiesTest : public PresentationFixture {};

/// A camera turned by fixed Euler angles.
class TurnedCamera : public Engine::ICanvasCamera {
public:
    // The angles are in degrees, one per axis, and are turned into a quaternion once, here.
    explicit TurnedCamera(glm::vec3 euler) : _rotation(Engine::Rotation::Euler(euler)) {}
    // The projection methods return fixed or unchanged values. The billboard tests care about
    // Rotation alone, and the rest is there to satisfy the interface.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override { return world; }
    void ScreenPointToRay(glm::vec2, glm::vec3& origin, glm::vec3& direction) const override {
        origin = {};
        direction = {0, 0, 1};
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const override { return v; }
    glm::quat Rotation() const override { return _rotation; }
    glm::vec2 PixelSize() const override { return {1000, 2000}; }
    // Public so that a test can turn the camera while a billboard is already running.
    glm::quat _rotation;
};

// A case: which axes the billboard may take from the camera, and the Euler angles the object
// should end up with.
struct BillboardRow {
    std::string name;
    BillboardAxis axis;
    glm::vec3 expected;
};

// GoogleTest uses this to print the row in failure messages; without it the parameter would appear
// as raw bytes. It has to stay in the same namespace as BillboardRow to be found.
std::ostream& operator<<(std::ostream& os, const BillboardRow& row) { return os << row.name; }

class BillboardTurning : public ViewUtilitiesTest, public ::testing::WithParamInterface<BillboardRow> {};

// Goes through a billboard's whole life: aligned on creation, following on later frames, and still
// after disposal.
TEST_P(BillboardTurning, TakesTheCameraAnglesOfItsAxes) {
    const BillboardRow& row = GetParam();
    TurnedCamera camera({30, 120, 0});
    Engine::GameObject* object = _scene->CreateGameObject("Sign");
    // Differs from the camera's {30, 120, 0} on all three axes, so a copied angle can be told from
    // a kept one. With the Y axis alone, {10, 0, 20} becomes {10, 120, 20}.
    object->GetTransform()->SetEulerAngles({10, 0, 20});
    BillboardPresenterFactory factory(&camera);
    // The angles are checked before any frame is stepped, so the first alignment has to happen
    // inside this call.
    Engine::DisposablePtr billboard = factory.CreateAndRun(object->GetTransform(), row.axis);
    // Angles are compared with a tolerance because they have been through a quaternion and back.
    const glm::vec3 angles = Engine::Rotation::ToEuler(object->GetTransform()->Rotation());
    EXPECT_NEAR(angles.x, row.expected.x, 0.01f);
    EXPECT_NEAR(angles.y, row.expected.y, 0.01f);
    EXPECT_NEAR(angles.z, row.expected.z, 0.01f);

    camera._rotation = Engine::Rotation::Euler({30, 200, 0});
    _loop.Step();
    // The row without axes skips this check, since its object must not follow the camera's new
    // angle.
    if (HasAxis(row.axis, BillboardAxis::Y)) {
        EXPECT_NEAR(Engine::Rotation::ToEuler(object->GetTransform()->Rotation()).y, 200, 0.01f) << "turns every frame";
    }
    billboard->Dispose();
    const glm::quat before = object->GetTransform()->Rotation();
    camera._rotation = Engine::Rotation::Euler({30, 300, 0});
    _loop.Step();
    // Exact equality is right here: after disposal nothing should write to the rotation, so not
    // even a rounding difference is expected.
    EXPECT_EQ(object->GetTransform()->Rotation(), before) << "a disposed billboard no longer turns";
}

// The three rows cover one axis, all axes and none, so both copying and leaving alone are tested.
INSTANTIATE_TEST_SUITE_P(Billboards, BillboardTurning,
                         ::testing::Values(BillboardRow{"vertical_axis_keeps_its_tilt", BillboardAxis::Y, {10, 120, 20}},
                                           BillboardRow{"all_axes_copy_the_camera", BillboardAxis::All, {30, 120, 0}},
                                           BillboardRow{"no_axis_keeps_everything", BillboardAxis::None, {10, 0, 20}}),
                         [](const ::testing::TestParamInfo<BillboardRow>& info) { return info.param.name; });

// Builds a real popup pool by hand and a view that borrows popups from it. The tests differ in
// whether Init is called and in how the popup is hidden.
class PickupPopupViewTest : public ViewUtilitiesTest {
protected:
    void SetUp() override {
        ViewUtilitiesTest::SetUp();
        Engine::GameObject* popupTemplate = _scene->CreateGameObject("PickupPopup");
        _animation = popupTemplate->AddComponent<PopupAnimation>();
        popupTemplate->AddComponent<PickupPopup>()->SetAnimation(_animation);
        // The template itself must not show in the scene; the test below checks that Show hands
        // out an active popup.
        popupTemplate->SetActive(false);
        Engine::GameObject* poolsObject = _scene->CreateGameObject("Pools");
        _pools = poolsObject->AddComponent<World::GameplayPoolsService>();
        // The pool is made when its component awakes: author it on an inactive object first.
        Engine::GameObject* poolObject = poolsObject->CreateChild("PickupPopups");
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<Pools::PickupPopupsPool>();
        // Must come before the activation on the next line, because the pool is made on awake and
        // needs its template by then.
        _pool->SetTemplate(popupTemplate);
        poolObject->SetActive(true);
        _owner = _scene->CreateGameObject("Pickup");
        // Away from the origin, so a popup left at the world origin would not pass the check for a
        // zero local position.
        _owner->GetTransform()->SetPosition({4, 0, 2});
        _view = _owner->AddComponent<PickupPopupView>();
    }

    // Belongs to the template. A test that wants to end a shown popup's animation has to fetch the
    // component from that popup instead.
    PopupAnimation* _animation = nullptr;
    Pools::PickupPopupsPool* _pool = nullptr;
    Engine::GameObject* _owner = nullptr;
    PickupPopupView* _view = nullptr;
};

// Without Init the view has no pools to take from, and Show must answer with null instead of
// failing.
TEST_F(PickupPopupViewTest, ShowBeforeInitGivesNothing) { EXPECT_EQ(_view->Show(), nullptr); }

// Follows the animated way out: the popup stays with its owner while it hides, and goes back to
// the pool when its animation reports the end.
TEST_F(PickupPopupViewTest, ShowHangsThePopupUnderTheViewAndHideWaitsForTheAnimation) {
    _view->Init(_pools, nullptr);
    PickupPopup* popup = _view->Show();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTransform()->Parent(), _owner->GetTransform());
    EXPECT_EQ(popup->GetTransform()->LocalPosition(), glm::vec3(0));
    EXPECT_TRUE(popup->GetGameObject()->ActiveSelf());

    // The task stays open because nobody has reported the end of the animation yet. Until then the
    // popup must keep its parent, or it would jump while still visible.
    Engine::Task<> hide = _view->HideAsync(false);
    EXPECT_FALSE(hide.IsCompleted());
    EXPECT_EQ(popup->GetTransform()->Parent(), _owner->GetTransform());
    // Raises by hand the event that ends the hide animation. The task completes inside this call,
    // so no frame is needed before the checks.
    popup->GetGameObject()->GetComponent<PopupAnimation>()->Animator_Internal_OnHidden();
    EXPECT_TRUE(hide.IsCompleted());
    // The popup pointer remains usable after the hide, because the object is deactivated and
    // returned to the pool and not destroyed.
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
    EXPECT_EQ(_view->Popup(), nullptr);
}

// The immediate way out skips the animation: the task is already complete on return and the popup
// has left its owner.
TEST_F(PickupPopupViewTest, HideImmediatelyReturnsThePopupAtOnce) {
    _view->Init(_pools, nullptr);
    PickupPopup* popup = _view->Show();
    Engine::Task<> hide = _view->HideAsync(true);
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_NE(popup->GetTransform()->Parent(), _owner->GetTransform());
    // Getting the same pointer back shows that the popup was really returned; a forgotten one
    // would force the pool to provide another.
    EXPECT_EQ(_view->Show(), popup) << "the pool hands it out again";
}

// The third flag selects z, so the follower takes 9 from the anchor and keeps its own x of 1 and y
// of 2.
TEST_F(ViewUtilitiesTest, AlignByTransformFollowsOnlyItsAxes) {
    Engine::GameObject* anchor = _scene->CreateGameObject("Anchor");
    anchor->GetTransform()->SetPosition({7, 8, 9});
    Engine::GameObject* follower = _scene->CreateGameObject("Follower");
    follower->GetTransform()->SetPosition({1, 2, 3});
    auto* align = follower->AddComponent<AlignByTransform>();
    align->SetAxes(false, false, true, false);
    align->SetAnchor(anchor->GetTransform());
    _loop.Step();
    EXPECT_EQ(follower->GetTransform()->Position(), glm::vec3(1, 2, 9));
}

// A case: the label's starting width and the width expected after limiting.
struct WidthRow {
    std::string name;
    float width;
    float expected;
};

class MaxWidth : public ViewUtilitiesTest, public ::testing::WithParamInterface<WidthRow> {};

// No limit is set on the component, so the rows rely on its default: 300 stays as it is and 500 is
// cut to 400.
TEST_P(MaxWidth, LimitsTheWidthOnly) {
    Engine::RectTransform* rect = MakeRect(_canvasRect, "Label", {0, 0}, {GetParam().width, 50});
    auto* limiter = rect->GetGameObject()->AddComponent<MaxWidthLimiter>();
    // Calls the layout step directly, so the result does not depend on when a layout pass would
    // run.
    limiter->SetLayoutHorizontal();
    EXPECT_FLOAT_EQ(rect->GetRect().width, GetParam().expected);
    EXPECT_FLOAT_EQ(rect->GetRect().height, 50);
}

INSTANTIATE_TEST_SUITE_P(ViewUtilities, MaxWidth,
                         ::testing::Values(WidthRow{"narrow_unchanged", 300, 300}, WidthRow{"wide_limited", 500, 400}),
                         [](const ::testing::TestParamInfo<WidthRow>& info) { return info.param.name; });

// The first call must add a canvas and a raycaster with the given order. The second must refuse
// and leave the object as it was.
TEST_F(ViewUtilitiesTest, AddUICanvasSortingGivesACanvasOnceOnly) {
    Engine::GameObject* object = MakeRect(_canvasRect, "Hand", {0, 0}, {50, 50})->GetGameObject();
    auto [canvas, raycaster] = CanvasExtension::AddUICanvasSorting(*object, 12);
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(raycaster, nullptr);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 12);
    EXPECT_EQ(canvas->AdditionalShaderChannels(), Engine::CanvasShaderChannels::All);
    // Taken between the two calls, so the final comparison shows that the refused call added
    // nothing before it threw.
    const size_t components = object->ComponentCount();
    // Written out instead of using EXPECT_THROW because the message text is compared as well.
    try {
        CanvasExtension::AddUICanvasSorting(*object, 3);
        FAIL() << "a second canvas was added";
    } catch (const Engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "there is already a Canvas");
    }
    EXPECT_EQ(object->ComponentCount(), components);
}

// Offers the three methods the helper calls on a line. It shares no base class with a real
// renderer, so the helper has to stay generic over the line type.
struct FakeLine {
    std::vector<glm::vec3> points;
    int PositionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count) { points.resize(static_cast<size_t>(count)); }
    // The checked access throws on an index outside the current count, so writing a point before
    // the line has grown fails the test.
    void SetPosition(int index, const glm::vec3& p) { points.at(static_cast<size_t>(index)) = p; }
};

TEST(LineRendererExtensionTest, EndsWithExactlyThePointsGiven) {
    // The line starts with five points, so three forces it to shrink and seven forces it to grow.
    // Any old point left behind would show up as -1.
    for (int given : {3, 7}) {
        FakeLine line{std::vector<glm::vec3>(5, glm::vec3(-1))};
        std::vector<glm::vec3> points;
        for (int i = 0; i < given; ++i)
            points.push_back(glm::vec3(static_cast<float>(i)));
        LineRendererExtension::SetPointsFromEnumerable(line, points);
        EXPECT_EQ(line.points, points) << given;
    }
}

// The position is a share of the state's length. A 0.1 s frame in a 2 s state adds 0.1 / 2 = 0.05,
// so 0.9 goes to 0.95, then reaches the end and continues from 0, then 0.05.
TEST_F(ViewUtilitiesTest, RandomStateEntryPositionAdvancesWithTheStateAndWraps) {
    Engine::GameObject* object = _scene->CreateGameObject("Fan");
    auto* animator = object->AddComponent<Engine::Animator>();
    RandomStateEntryPosition behaviour("Progress");
    Engine::AnimatorStateInfo state;
    state.length = 2.0f;
    behaviour.OnStateEnter(*animator, state, 0);
    // The entry position is random, so just its range can be checked; the test then sets a known
    // value to work from.
    EXPECT_GE(behaviour.Position(), 0.0f);
    EXPECT_LE(behaviour.Position(), 0.75f);
    behaviour.SetPosition(0.9f);
    _loop.Step(); // a 0.1 s frame
    behaviour.OnStateUpdate(*animator, state, 0);
    EXPECT_NEAR(behaviour.Position(), 0.95f, 1e-5f);
    // No new frame is stepped, so this update uses the same frame time again and adds another
    // 0.05.
    behaviour.OnStateUpdate(*animator, state, 0);
    EXPECT_NEAR(behaviour.Position(), 0.0f, 1e-5f);
    behaviour.OnStateUpdate(*animator, state, 0);
    EXPECT_NEAR(behaviour.Position(), 0.05f, 1e-5f) << "wrapped from just below 1 to just above 0";
}

// The blade must stay still until RotateObject is called, even though frames pass.
TEST_F(ViewUtilitiesTest, RotateShaftTurnsOnlyWhileOn) {
    Engine::GameObject* shaft = _scene->CreateGameObject("Shaft");
    Engine::GameObject* blade = shaft->CreateChild("Blade");
    auto* rotate = shaft->AddComponent<RotateShaft>();
    rotate->SetObjects({blade}, 90.0f);
    _loop.Step(2);
    EXPECT_FLOAT_EQ(Engine::Rotation::ToEuler(blade->GetTransform()->LocalRotation()).y, 0.0f);
    rotate->RotateObject();
    _loop.Step(1);
    // The turning is done in fixed steps, so the expected angle is counted in those. With a fixed
    // step of 0.02 s, a 0.1 s frame holds 5 steps of 90 * 0.02 = 1.8 degrees, which makes 9.
    const float fixedSteps = 0.1f / Engine::PlayerLoop::kDefaultFixedDeltaTime;
    EXPECT_NEAR(Engine::Rotation::ToEuler(blade->GetTransform()->LocalRotation()).y, 90.0f * 0.02f * fixedSteps, 0.05f);
}

// A release in the middle of the growth must start shrinking from the scale reached so far, and
// still end at exactly the original size.
TEST_F(ViewUtilitiesTest, PressTweenReleaseMidwayShrinksFromWhereItGot) {
    Engine::GameObject* object = MakeRect(_canvasRect, "Card", {0, 0}, {100, 100})->GetGameObject();
    auto* tween = object->AddComponent<Utils::Extensions::ButtonTween>();
    Engine::PointerEventData data{};
    ::Tarnvale::Testing::LoopStepper fine(0.05f);
    // The tweens are moved to a loop with 0.05 s frames, so that one step stops partway through
    // the growth.
    _tweens.Detach();
    _tweens.Attach(fine.Loop());
    tween->OnPointerDown(data);
    fine.Step();
    const float reached = object->GetTransform()->LocalScale().x;
    // Strictly between the two ends: the press has started to show but has not finished, which is
    // the situation under test.
    EXPECT_GT(reached, 1.0f);
    EXPECT_LT(reached, 1.2f);
    tween->OnPointerUp(data);
    fine.Step(3);
    EXPECT_NEAR(object->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
    // The local loop dies with this test while _tweens belongs to the fixture, so the tweens must
    // go back to the fixture's loop before the function ends.
    _tweens.Detach();
    _tweens.Attach(_loop.Loop());
}

/// Counts the animation events raised on its object.
class EventCounter : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(const Engine::AnimationEvent&) override { ++events; }
    int events = 0;
};

// An event at time 0 of the clip serves as the probe: it is raised when the animator evaluates its
// first pose. With prewarm this happens during activation; without it, not before a frame has run.
TEST_F(ViewUtilitiesTest, AnimatorUpdatePrewarmShowsTheFirstPoseAtCreationBeforeAnyFrame) {
    auto controller = std::make_shared<Engine::AnimatorController>("Idle");
    const int layer = controller->AddLayer("Base");
    auto clip = std::make_shared<Engine::AnimationClip>("Idle", 1.0f, true);
    clip->AddEvent(0.0f, "Pose");
    controller->AddState(layer, "Idle", clip);
    for (bool prewarmed : {false, true}) {
        Engine::GameObject* object = _scene->CreateGameObject(prewarmed ? "Prewarmed" : "Plain");
        // Kept inactive while components are added, so that on activation the controller is
        // already set and the counter is there to receive the event.
        object->SetActive(false);
        auto* counter = object->AddComponent<EventCounter>();
        auto* animator = object->AddComponent<Engine::Animator>();
        animator->SetController(std::shared_ptr<const Engine::AnimatorController>(controller));
        if (prewarmed)
            object->AddComponent<AnimatorUpdatePrewarm>();
        object->SetActive(true);
        // No frame has been stepped at this point, so a count of 1 can come from the prewarm
        // alone.
        EXPECT_EQ(counter->events, prewarmed ? 1 : 0) << "the pose's events at time 0, " << object->Name();
    }
}

// The lid rests at scale 2 and grows by a factor of 1.5 to 3 over 0.2 s, so a single 0.1 s frame
// leaves it partway.
TEST_F(ViewUtilitiesTest, ScaleInteractionViewGrowsWhileInteractingAndReturnsToItsOwnScale) {
    Engine::GameObject* object = _scene->CreateGameObject("Chest");
    // Inactive until SetParts has run, so the root is known by the time the component awakes.
    object->SetActive(false);
    Engine::GameObject* root = object->CreateChild("Lid");
    root->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    auto* view = object->AddComponent<ScaleInteractionView>();
    view->SetParts(root->GetTransform(), 1.5f, 0.2f, Engine::Ease::Linear, Engine::Ease::Linear);
    object->SetActive(true);

    view->SetInteracting(true);
    _loop.Step(1);
    const float midway = root->GetTransform()->LocalScale().x;
    EXPECT_GT(midway, 2.0f);
    EXPECT_LT(midway, 3.0f);
    view->SetInteracting(false); // turns back from where it got
    _loop.Step(1);
    EXPECT_LT(root->GetTransform()->LocalScale().x, midway);
    // Three frames are more than the whole 0.2 s duration, so the way back has certainly finished
    // and the exact comparison holds.
    _loop.Step(3);
    EXPECT_EQ(root->GetTransform()->LocalScale(), glm::vec3(2.0f)) << "the scale it had at creation";
    view->SetInteracting(true);
    _loop.Step(4);
    EXPECT_EQ(root->GetTransform()->LocalScale(), glm::vec3(3.0f));
    // The target must come from the resting scale, 2 * 1.5 = 3. Taking it from the current scale
    // would give 3 * 1.5 = 4.5.
    view->SetInteracting(true);
    _loop.Step(4);
    EXPECT_EQ(root->GetTransform()->LocalScale(), glm::vec3(3.0f)) << "interacting again does not grow further";
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
