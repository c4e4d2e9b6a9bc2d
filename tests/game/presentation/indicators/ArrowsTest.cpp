/*
 * Checks two kinds of arrow: the pooled world and UI arrows behind ArrowsPool and UiArrowsPool,
 * and the single arrow that leads a player to a target. ArrowsTest puts both pools over one
 * ArrowsService, with templates that share one animator controller. A show takes a view from the
 * scene pool, places it, registers it and gives back a handle; a hide takes that handle,
 * unregisters the view and returns it to the pool. Billboard turns, clip events and async hides
 * move on with the fixture's _loop, so their results are checked after a step. PointingArrowTest
 * builds its own pool hierarchy.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "engine/core/InvalidCastException.h"
#include "game/core/pools/level/PointingArrowsPool.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowView.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/ArrowsService.h"
#include "game/presentation/indicators/PointingArrow.h"
#include "game/presentation/indicators/PointingArrowView.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Indicators {
namespace {

using Ui::UiTesting::PresentationFixture;

/// The arrows' state machine: Shown, and Hide on the trigger, whose 0.25 s clip ends with the
/// hidden event and goes back to Shown.
std::shared_ptr<Engine::AnimatorController> ArrowController() {
    auto controller = std::make_shared<Engine::AnimatorController>("Arrow");
    controller->AddParameter(ArrowView::kHideTrigger, Engine::AnimatorParameterType::Trigger);
    controller->AddLayer("Base");
    const int shown = controller->AddState(0, "Shown", std::make_shared<Engine::AnimationClip>("Shown", 1.0f, true));
    auto hideClip = std::make_shared<Engine::AnimationClip>("Hide", 0.25f, false);
    Engine::AnimationEvent event;
    // The event time equals the clip length, 0.25 s. Change the two together: the async hide waits
    // for this event, so it must fall within the clip.
    event.time = 0.25f;
    event.functionName = ArrowView::kHiddenEvent;
    hideClip->AddEvent(event);
    const int hide = controller->AddState(0, "Hide", hideClip);
    controller->AddTransition(0, shown, hide).When(Engine::AnimatorConditionMode::If, ArrowView::kHideTrigger);
    // The exit time is a fraction of the clip, so 1.0 lets Hide play its full 0.25 s. The way back
    // needs no trigger, which leaves the animator of a pooled arrow ready for its next hide.
    controller->AddTransition(0, hide, shown).ExitTime(1.0f);
    return controller;
}

// Holds a world pool and a UI pool side by side over one service, so a test can use either or
// both. The arrow pools take the service by reference, and it is declared before them so that it
// also outlives them.
class ArrowsTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* cameraObject = _scene->CreateGameObject("GameCamera");
        cameraObject->SetTag("MainCamera");
        _camera = cameraObject->AddComponent<Engine::Camera>();
        _camera->GetTransform()->SetPosition({0, 10, -10});
        // Pitch and yaw are both non-zero and differ, so a test can tell a turn about the vertical
        // axis (30) from a copy of the whole camera rotation (45, 30, 0).
        _camera->GetTransform()->SetEulerAngles({45, 30, 0});
        _billboards = std::make_unique<Ui::BillboardPresenterFactory>(_camera);
        _worldTemplate = MakeArrowTemplate<ArrowView>("WorldArrow");
        _uiTemplate = MakeArrowTemplate<UiArrowView>("UiArrow");
        // Building goes from the inside out: templates first, then the scene pools that hold them,
        // then the arrow pools that refer to the scene pools.
        _worldScenePool = MakePool<Pools::SceneObjectPoolBehaviour>("Arrows", _worldTemplate);
        _uiScenePool = MakePool<Pools::SceneObjectPoolBehaviour>("UiArrows", _uiTemplate);
        _arrowsRoot = _scene->CreateGameObject("ArrowsRoot")->GetTransform();
        _uiArrowsRoot = _canvasRect;
        _world = std::make_unique<ArrowsPool>(*_worldScenePool, _arrowsRoot, _service, *_billboards);
        _ui = std::make_unique<UiArrowsPool>(*_uiScenePool, _uiArrowsRoot, _service);
    }
    void TearDown() override {
        // Drops the pools while the service and scene objects they refer to still exist. A test
        // may have disposed its pool already, so destroying a disposed pool has to work.
        _world.reset();
        _ui.reset();
    }

    // Builds a root with an animator and a view, plus the child that the view reports as its
    // ShowRoot. Both objects end up inactive, so a show has to switch on the root and the child,
    // and the tests check the two flags separately.
    template <typename TView>
    Engine::GameObject* MakeArrowTemplate(const std::string& name) {
        Engine::GameObject* root = _scene->CreateGameObject(name);
        Engine::GameObject* show = root->CreateChild("Show");
        auto* animator = root->AddComponent<Engine::Animator>();
        animator->SetController(_controller);
        auto* view = root->AddComponent<TView>();
        view->SetParts(animator, show);
        show->SetActive(false);
        root->SetActive(false);
        return root;
    }
    template <typename TPool>
    TPool* MakePool(const std::string& name, Engine::GameObject* templateRoot) {
        Engine::GameObject* object = _scene->CreateGameObject(name);
        // The object stays inactive while the component is added and given its template, so the
        // pool first becomes active with the template in place.
        object->SetActive(false);
        auto* pool = object->AddComponent<TPool>();
        pool->SetTemplate(templateRoot);
        object->SetActive(true);
        return pool;
    }
    // The static_cast is unchecked, so pass only handles that came from the arrow pools. The
    // result is null once a handle has let go of its arrow, as the last check of the dispose test
    // shows.
    static ArrowView* ViewOf(IArrowHandle* handle) { return static_cast<ArrowHandle*>(handle)->Arrow(); }

    // Set by its initialiser, so it exists before SetUp builds the templates. World and UI
    // templates share this one controller, while each template has an animator of its own.
    std::shared_ptr<Engine::AnimatorController> _controller = ArrowController();
    Engine::Camera* _camera = nullptr;
    std::unique_ptr<Ui::BillboardPresenterFactory> _billboards;
    Engine::GameObject* _worldTemplate = nullptr;
    Engine::GameObject* _uiTemplate = nullptr;
    Pools::SceneObjectPoolBehaviour* _worldScenePool = nullptr;
    Pools::SceneObjectPoolBehaviour* _uiScenePool = nullptr;
    Engine::Transform* _arrowsRoot = nullptr;
    Engine::Transform* _uiArrowsRoot = nullptr;
    ArrowsService _service;
    std::unique_ptr<ArrowsPool> _world;
    std::unique_ptr<UiArrowsPool> _ui;
};

// Shows under a target, at a point, and under a target at a given point. The first takes the
// target's position (3, 0, 4), the second falls back to the pool's root as parent, and the third
// keeps the target as parent but stands at world position (5, 0, 5).
TEST_F(ArrowsTest, TheThreeShowFormsPlaceAndParentTheArrowAndRegisterIt) {
    Engine::Transform* target = _scene->CreateGameObject("Target")->GetTransform();
    target->SetPosition({3, 0, 4});
    std::vector<ArrowView*> registered;
    auto subscription = _service.OnArrowViewRegisteredAsObservable().Subscribe([&](ArrowView* v) { registered.push_back(v); });

    IArrowHandle* onParent = _world->PopAndShowArrow(target);
    IArrowHandle* atPoint = _world->PopAndShowArrow(glm::vec3(1, 2, 3));
    IArrowHandle* advanced = _world->PopAndShowArrowAdvanced(target, glm::vec3(5, 0, 5));
    ArrowView* a = ViewOf(onParent);
    ArrowView* b = ViewOf(atPoint);
    ArrowView* c = ViewOf(advanced);
    EXPECT_EQ(a->GetTransform()->Parent(), target);
    EXPECT_EQ(a->GetTransform()->Position(), glm::vec3(3, 0, 4));
    EXPECT_EQ(b->GetTransform()->Parent(), _arrowsRoot);
    EXPECT_EQ(b->GetTransform()->Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(c->GetTransform()->Parent(), target);
    EXPECT_EQ(c->GetTransform()->Position(), glm::vec3(5, 0, 5));
    EXPECT_TRUE(a->ShowRoot()->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->LocalScale(), glm::vec3(1.0f));
    // The list and the event must agree, both in the order of the shows.
    EXPECT_EQ(_service.RegisteredArrowViews(), (std::vector<ArrowView*>{a, b, c}));
    EXPECT_EQ(registered, (std::vector<ArrowView*>{a, b, c}));

    // World arrows turn with the camera about the vertical axis only.
    _loop.Step(1);
    // The camera stands at (45, 30, 0), so the arrow should take the 30 and leave the 45 behind.
    const glm::vec3 euler = b->GetTransform()->EulerAngles();
    EXPECT_NEAR(euler.y, 30.0f, 0.01f);
    EXPECT_NEAR(euler.x, 0.0f, 0.01f);
    EXPECT_NEAR(euler.z, 0.0f, 0.01f);
    subscription->Dispose();
}

TEST_F(ArrowsTest, APositionedUiArrowSitsUnderTheUiArrowsRoot) {
    IArrowHandle* handle = _ui->PopAndShowArrow(glm::vec3(100, 200, 0));
    ArrowView* view = ViewOf(handle);
    EXPECT_NE(dynamic_cast<UiArrowView*>(view), nullptr);
    EXPECT_EQ(view->GetTransform()->Parent(), _uiArrowsRoot);
    EXPECT_EQ(view->GetTransform()->Position(), glm::vec3(100, 200, 0));
}

// Hiding at once needs no step of the loop: the view is inactive, unregistered and back in the
// pool when the call returns.
TEST_F(ArrowsTest, AReleasedHandleIsTheNextShowsAndHidingAtOnceReturnsTheArrow) {
    IArrowHandle* first = _ui->PopAndShowArrow(glm::vec3(0.0f));
    ArrowView* view = ViewOf(first);
    std::vector<ArrowView*> unregistered;
    auto subscription = _service.OnArrowViewUnregisteredAsObservable().Subscribe([&](ArrowView* v) { unregistered.push_back(v); });
    _ui->HideImmediately(first);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->ShowRoot()->ActiveSelf());
    EXPECT_TRUE(_service.RegisteredArrowViews().empty());
    EXPECT_EQ(unregistered, (std::vector<ArrowView*>{view}));
    // The count is static and may include handles made by earlier tests, so the check compares it
    // with this reading instead of a fixed number.
    const int made = ArrowHandle::CreatedCount();
    IArrowHandle* second = _ui->PopAndShowArrow(glm::vec3(0.0f));
    EXPECT_EQ(second, first);
    EXPECT_EQ(ViewOf(second), view); // the pool hands the same object out again
    EXPECT_EQ(ArrowHandle::CreatedCount(), made);
    // A used handle cannot hide again.
    _ui->HideImmediately(second);
    EXPECT_THROW(_ui->HideImmediately(second), Engine::InvalidOperationException);
    subscription->Dispose();
}

// Follows one async hide through its stages. Until the end event the arrow stays active and
// registered; after it the show root is off, the service is empty and the object is back in the
// pool.
TEST_F(ArrowsTest, HidingPlaysTheHideClipAndReturnsTheArrowOnItsEndEvent) {
    IArrowHandle* handle = _world->PopAndShowArrow(glm::vec3(1, 0, 1));
    ArrowView* view = ViewOf(handle);
    _loop.Step(1);
    Engine::Task<> hide = _world->HideAsync(handle);
    EXPECT_FALSE(hide.IsCompleted());
    EXPECT_TRUE(view->ShowRoot()->ActiveSelf());
    _loop.Step(1); // the trigger moves the animator into Hide
    EXPECT_TRUE(view->GetAnimator()->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
    EXPECT_EQ(_service.RegisteredArrowViews().size(), 1u);
    _loop.StepUntil([&] { return hide.IsCompleted(); }, 5);
    ASSERT_TRUE(hide.IsCompleted());
    // Rethrows whatever the task failed with, since IsCompleted alone does not tell success from
    // failure.
    hide.GetResult();
    EXPECT_FALSE(view->ShowRoot()->ActiveSelf());
    EXPECT_TRUE(_service.RegisteredArrowViews().empty());
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf()); // back in the pool
}

// A dispose must end a pending hide, or its task would wait for an event nobody handles. The task
// reads Canceled, while the arrow stays active and registered instead of going back to the pool.
TEST_F(ArrowsTest, DisposingThePoolDuringAHideCancelsItAndLeavesTheArrow) {
    IArrowHandle* handle = _world->PopAndShowArrow(glm::vec3(1, 0, 1));
    ArrowView* view = ViewOf(handle);
    Engine::Task<> hide = _world->HideAsync(handle);
    _world->Dispose();
    EXPECT_EQ(hide.Status(), Engine::TaskStatus::Canceled);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_EQ(_service.RegisteredArrowViews(), (std::vector<ArrowView*>{view}));
    // A hide after the dispose ends at once and leaves the arrow too.
    IArrowHandle* other = _ui->PopAndShowArrow(glm::vec3(0.0f));
    _ui->Dispose();
    Engine::Task<> late = _ui->HideAsync(other);
    EXPECT_TRUE(late.IsCompleted());
    // The late hide still uses up the handle: it no longer points at the arrow, although the arrow
    // itself was left alone.
    EXPECT_TRUE(ViewOf(other) == nullptr);
}

// A handle of another type fails in both ways of hiding, but the error arrives differently.
// HideImmediately throws from the call, while HideAsync returns a task that keeps the error until
// GetResult.
TEST_F(ArrowsTest, AForeignHandleIsAnInvalidCast) {
    class ForeignHandle final : public IArrowHandle {};
    ForeignHandle foreign;
    EXPECT_THROW(_world->HideImmediately(&foreign), Engine::InvalidCastException);
    Engine::Task<> hide = _world->HideAsync(&foreign);
    EXPECT_THROW(hide.GetResult(), Engine::InvalidCastException);
}

class PointingArrowTest : public PresentationFixture {};

TEST_F(PointingArrowTest, TheArrowFollowsThePlayerLooksAtTheTargetAndHidesItsBodyNearIt) {
    Engine::GameObject* arrowTemplate = _scene->CreateGameObject("PointingArrow");
    Engine::GameObject* body = arrowTemplate->CreateChild("Body");
    // The 2.0 is the distance to the target within which the body is hidden.
    arrowTemplate->AddComponent<PointingArrowView>()->SetParts(body, 2.0f);
    arrowTemplate->SetActive(false);
    Engine::GameObject* poolsObject = _scene->CreateGameObject("Pools");
    auto* pools = poolsObject->AddComponent<World::GameplayPoolsService>();
    Engine::GameObject* poolObject = poolsObject->CreateChild("PointingArrows");
    poolObject->SetActive(false);
    poolObject->AddComponent<Pools::PointingArrowsPool>()->SetTemplate(arrowTemplate);
    poolObject->SetActive(true);

    PointingArrow arrow(*pools);
    // Construction takes no view; the first Show does.
    EXPECT_EQ(arrow.TutorialPlayerArrowView(), nullptr);
    Engine::Transform* player = _scene->CreateGameObject("Player")->GetTransform();
    player->SetPosition({0, 1, 0});
    Engine::Transform* target = _scene->CreateGameObject("Target")->GetTransform();
    // The target is 10 units along X and 4 units above the player. A level look gives a forward x
    // of 1, whereas counting the height would give 10 / sqrt(116), about 0.93, and fail the check
    // below.
    target->SetPosition({10, 5, 0});
    arrow.Show(player, target);
    PointingArrowView* view = arrow.TutorialPlayerArrowView();
    ASSERT_NE(view, nullptr);
    _loop.Step(1);
    EXPECT_EQ(view->GetTransform()->Position(), glm::vec3(0, 1, 0));
    EXPECT_NEAR(view->GetTransform()->Forward().x, 1.0f, 1e-4f); // level: the target's height is ignored
    EXPECT_TRUE(view->IsActive());

    // Now 1.5 units from the target at the same height, which is under the limit of 2, so the body
    // goes off at the next step.
    player->SetPosition({8.5f, 5, 0});
    _loop.Step(1);
    EXPECT_FALSE(view->IsActive()); // within 2 units of the target

    arrow.Hide();
    // Hide clears the target but keeps the view, which is why the next Show can use it again.
    EXPECT_EQ(view->Target(), nullptr);
    arrow.Show(player, target);
    EXPECT_EQ(arrow.TutorialPlayerArrowView(), view); // one view for good
    // Disposes while the arrow is shown, then runs another frame with the player and target still
    // in the scene.
    arrow.Dispose();
    _loop.Step(1);
}

} // namespace
} // namespace Tarnvale::Gameplay::Indicators
