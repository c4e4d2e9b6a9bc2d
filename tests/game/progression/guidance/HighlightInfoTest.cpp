/*
 * Tests the arrows raised by the highlight component, using real arrow pools instead of fakes. The
 * fixture builds an inactive arrow template and a pool for each kind, wraps both pools over one
 * shared arrows service, and hands them to the component. Tests then ask the component for arrows
 * directly, or start a focus on the presenter, and read the result back as positions, canvas
 * sorting and the number of views registered with the service. Cancelling the level's token source
 * ends an arrow that is still waiting, so teardown cancels and steps the loop before it drops the
 * component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ICanvasCamera.h"
#include "game/combat/health/Health.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/indicators/ArrowHandle.h"
#include "game/presentation/indicators/ArrowView.h"
#include "game/presentation/indicators/ArrowsPool.h"
#include "game/presentation/indicators/ArrowsService.h"
#include "game/presentation/indicators/UiArrowView.h"
#include "game/presentation/indicators/UiArrowsPool.h"
#include "game/presentation/ui/BillboardPresenter.h"
#include "game/progression/guidance/HighlightInfoComponent.h"
#include "game/world/ILevelRun.h"
#include "tests/game/progression/steps/StepsFixture.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

// Screen, viewport and world points are the same here, and the rotation is the identity, so no
// camera motion can explain a change in an arrow's position.
class StillCamera : public Engine::ICanvasCamera {
public:
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const override { return world; }
    void ScreenPointToRay(glm::vec2, glm::vec3& origin, glm::vec3& direction) const override {
        origin = {};
        direction = {0, 0, 1};
    }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const override { return v; }
    glm::quat Rotation() const override { return glm::quat(1, 0, 0, 0); }
    glm::vec2 PixelSize() const override { return {1000, 2000}; }
};

// The source is public so that a test can end the level itself by cancelling it.
class FakeLevelRun : public World::ILevelRun {
public:
    Engine::CancellationTokenSource source;
    Engine::CancellationToken LevelToken() const override { return source.Token(); }
};

/// Real arrow pools (a 0.25 s hide clip) under the highlight component, over the recording screen.
class HighlightInfoTest : public StepsFixture {
protected:
    HighlightInfoTest() {
        worldPool = MakePool<Indicators::ArrowView>("WorldArrows");
        uiPool = MakePool<Indicators::UiArrowView>("UiArrows");
        arrowsRoot = scene->CreateGameObject("ArrowsRoot")->GetTransform();
        world = std::make_shared<Indicators::ArrowsPool>(*worldPool, arrowsRoot, service, billboards);
        ui = std::make_shared<Indicators::UiArrowsPool>(*uiPool, arrowsRoot, service);
        component = std::make_shared<HighlightInfoComponent>(presenter, world, ui, levelRun);
    }
    ~HighlightInfoTest() override {
        // A fallback arrow still waiting ends with the level, as in play.
        if (!levelRun->source.IsCancellationRequested())
            levelRun->source.Cancel();
        // The cancelled wait needs a frame to resume and finish while the component and the pools
        // it uses still exist.
        loop.Step(1);
        component.reset();
        world.reset();
        ui.reset();
    }

    // Builds the template arrow first and then a pool on an object of its own. The template is
    // switched off at the end so that it is not itself a visible arrow.
    template <typename TView>
    Pools::SceneObjectPoolBehaviour* MakePool(const std::string& name) {
        Engine::GameObject* arrow = scene->CreateGameObject(name + "Template");
        Engine::GameObject* show = arrow->CreateChild("Show");
        auto* animator = arrow->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        auto* view = arrow->AddComponent<TView>();
        view->SetParts(animator, show);
        // The branch is discarded at compile time for the world arrow, so that view type needs no
        // SetCanvas.
        if constexpr (std::is_same_v<TView, Indicators::UiArrowView>)
            view->SetCanvas(arrow->AddComponent<Engine::Canvas>());
        show->SetActive(false);
        arrow->SetActive(false);
        Engine::GameObject* object = scene->CreateGameObject(name);
        // The pool's object is off while the component gets its template and is switched on
        // afterwards, so activation finds the template already set.
        object->SetActive(false);
        auto* pool = object->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(arrow);
        object->SetActive(true);
        return pool;
    }
    // Two states: "Shown" loops until the hide trigger sends it to "Hide", and at the end of that
    // clip the exit time of 1.0 leads back to "Shown", ready for the next use of a pooled arrow.
    static std::shared_ptr<Engine::AnimatorController> Controller() {
        auto made = std::make_shared<Engine::AnimatorController>("Arrow");
        made->AddParameter(Indicators::ArrowView::kHideTrigger, Engine::AnimatorParameterType::Trigger);
        made->AddLayer("Base");
        const int shown = made->AddState(0, "Shown", std::make_shared<Engine::AnimationClip>("Shown", 1.0f, true));
        auto hideClip = std::make_shared<Engine::AnimationClip>("Hide", 0.25f, false);
        Engine::AnimationEvent event;
        // This equals the clip's length, so the hidden event falls on the clip's last instant.
        // Change the two numbers together.
        event.time = 0.25f;
        event.functionName = Indicators::ArrowView::kHiddenEvent;
        hideClip->AddEvent(event);
        const int hide = made->AddState(0, "Hide", hideClip);
        made->AddTransition(0, shown, hide).When(Engine::AnimatorConditionMode::If, Indicators::ArrowView::kHideTrigger);
        made->AddTransition(0, hide, shown).ExitTime(1.0f);
        return made;
    }
    // An arrow whose hide clip is still playing counts too, because its view stays registered
    // until it returns to the pool.
    int Shown() const { return static_cast<int>(service.RegisteredArrowViews().size()); }
    // The cast is unchecked, so the handle must come from one of these pools. Screen arrows need a
    // second cast from the returned base view.
    Indicators::ArrowView* ViewOf(Indicators::IArrowHandle* handle) const {
        return static_cast<Indicators::ArrowHandle*>(handle)->Arrow();
    }

    // Both templates share it. Member initialisers run before the constructor body, where MakePool
    // reads it.
    std::shared_ptr<Engine::AnimatorController> controller = Controller();
    StillCamera camera;
    // Takes the camera's address, so the camera stays declared above it: built earlier, destroyed
    // later.
    Ui::BillboardPresenterFactory billboards{&camera};
    Indicators::ArrowsService service;
    Pools::SceneObjectPoolBehaviour* worldPool = nullptr;
    Pools::SceneObjectPoolBehaviour* uiPool = nullptr;
    Engine::Transform* arrowsRoot = nullptr;
    std::shared_ptr<Indicators::ArrowsPool> world;
    std::shared_ptr<Indicators::UiArrowsPool> ui;
    std::shared_ptr<FakeLevelRun> levelRun = std::make_shared<FakeLevelRun>();
    std::shared_ptr<HighlightInfoComponent> component;
};

TEST_F(HighlightInfoTest, AWorldArrowIsPlacedOnceOverTheTargetAndDoesNotFollowIt) {
    Engine::Transform* target = root->CreateChild("Gate")->GetTransform();
    target->SetPosition({3, 0, 4});
    Indicators::IArrowHandle* arrow = component->ShowTargetArrow(target, 5);
    ASSERT_NE(arrow, nullptr);
    // The offset of 5 is added to the height alone: (3, 0, 4) becomes (3, 5, 4).
    EXPECT_EQ(ViewOf(arrow)->GetTransform()->Position(), glm::vec3(3, 5, 4));
    target->SetPosition({9, 0, 9});
    loop.Step(2);
    EXPECT_EQ(ViewOf(arrow)->GetTransform()->Position(), glm::vec3(3, 5, 4)) << "it does not follow";
    component->HideTargetArrow(arrow);
    EXPECT_EQ(Shown(), 1) << "its hide clip plays before it goes back";
}

TEST_F(HighlightInfoTest, AScreenArrowTurnsItsSortingOnOnlyWhenAskedAndOffAgainOnItsImmediateHide) {
    Engine::Transform* target = root->CreateChild("Bench")->GetTransform();
    auto* plain = component->ShowTargetUiArrow(target, 2, false);
    EXPECT_FALSE(static_cast<Indicators::UiArrowView*>(ViewOf(plain))->Canvas()->OverrideSorting());
    auto* sorted = component->ShowTargetUiArrow(target, 2, true);
    Engine::Canvas* sortedCanvas = static_cast<Indicators::UiArrowView*>(ViewOf(sorted))->Canvas();
    EXPECT_TRUE(sortedCanvas->OverrideSorting());
    component->HideTargetUIArrow(sorted, true);
    EXPECT_FALSE(sortedCanvas->OverrideSorting());
    // Two arrows were up; the one left is the plain arrow.
    EXPECT_EQ(Shown(), 1) << "the immediate hide is back in the pool";
    component->HideTargetUIArrow(plain, false);
    EXPECT_EQ(Shown(), 1) << "the animated one plays its clip first";
}

TEST_F(HighlightInfoTest, AFocusOnAnObjectWithoutAFlashVisualGetsAnArrowEightUpThatTheStepsTokenDoesNotShorten) {
    Engine::CancellationTokenSource step;
    auto subscription = component->SetHighlightInfoIcon("Icon_Wood", step.Token());
    Engine::Transform* point = root->CreateChild("RoadOut")->GetTransform();
    point->SetPosition({1, 0, 1});
    presenter->StartFocus(point);
    ASSERT_EQ(Shown(), 1);
    // The fallback arrow stands 8 above the point: (1, 0, 1) gives (1, 8, 1).
    EXPECT_EQ(service.RegisteredArrowViews()[0]->GetTransform()->Position(), glm::vec3(1, 8, 1));
    step.Cancel();
    // At 0.1 s a frame this is 1.5 s, far longer than the 0.25 s hide clip. Had the step's token
    // hidden the arrow, the count would have reached 0 by now.
    loop.Step(15);
    EXPECT_EQ(Shown(), 1) << "the step's token does not shorten it";
    subscription->Dispose();
}

TEST_F(HighlightInfoTest, LeavingTheLevelTakesTheFallbackArrowDownAtOnce) {
    auto subscription = component->SetHighlightInfoIcon("Icon_Wood", {});
    presenter->StartFocus(root->CreateChild("RoadOut")->GetTransform());
    ASSERT_EQ(Shown(), 1);
    levelRun->source.Cancel();
    // One frame is shorter than the hide clip, so a count of 0 after it shows that no clip was
    // played.
    loop.Step(1);
    EXPECT_EQ(Shown(), 0) << "no hide clip: the level is going";
    subscription->Dispose();
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
