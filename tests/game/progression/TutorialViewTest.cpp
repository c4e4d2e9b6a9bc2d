/*
 * Tests the trail that a TutorialView lays from the player toward a tutorial target once a camera
 * focus on that target ends. The tests set the view up first, then start the level and the task
 * screen, end a focus at a chosen point and step the loop through three stages: the delay, the run
 * along the nav mesh path and the fade of the tail. Items() shows what the view holds: a trail is
 * in it from the end of its focus until the fade or a Clear hands it back.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/DiContainer.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/player/input/PlayerInputService.h"
#include "game/progression/screen/TutorialScreen.h"
#include "game/progression/screen/TutorialScreenFocus.h"
#include "game/progression/screen/TutorialScreenPresenter.h"
#include "game/progression/screen/TutorialView.h"
#include "tests/support/FakeCameras.h"
#include "tests/game/progression/ProgressionFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {
namespace {

/// The runner with its path trail over a yard of 20 × 20 with a wall from (2, -10) to (4, 6), a
/// pool of trails, the real task-screen presenter on a camera that arrives at once, and the
/// player at the origin; frames of 0.1 s.
class TutorialViewTest : public ProgressionFixture {
protected:
    TutorialViewTest() {
        Engine::NavMeshBuilder builder;
        // Boxes are given by centre and half size: this floor spans -10 to 10 on x and z with its
        // top at y = 0.
        builder.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
        // Centre 3 with half width 1 gives x from 2 to 4, and centre -2 with half length 8 gives z
        // from -10 to 6. The floor ends at z = 10, so the only way past is the gap beyond z = 6.
        builder.AddBox({3, 1, -2}, {1, 1.5f, 8}, glm::quat(1, 0, 0, 0), Engine::NavMeshAreas::NotWalkable);
        navMesh->Add(builder.Build(Engine::NavMeshBuildSettings{}));
        container->Bind<Engine::NavMeshWorld>().FromInstance(navMesh);
        container->Bind<World::WorldObjectsService>().FromInstance(world);

        Engine::GameObject* screenObject = root->CreateChild("TutorialScreen");
        screenObject->AddComponent<Engine::RectTransform>();
        auto* screen = screenObject->AddComponent<TutorialScreen>();
        auto input = std::make_shared<Player::PlayerInputService>(
            root->CreateChild("JoystickArea")->AddComponent<Engine::RectTransform>(), nullptr, events, nullptr);
        // Without this a focus would wait for the camera, and FocusEndsAt could not count on its
        // ending within one frame.
        cameras->focusAtOnce = true;
        // The screen component belongs to its game object, so this shared pointer has a deleter
        // that does nothing; a default one would delete it a second time.
        screenPresenter = std::make_shared<TutorialScreenPresenter>(
            std::shared_ptr<TutorialScreen>(screen, [](TutorialScreen*) {}), input, cameras, nullptr);
        container->Bind<TutorialScreenPresenter>().FromInstance(screenPresenter);

        Engine::GameObject* trailTemplate = root->CreateChild("TrailTemplate");
        trailTemplate->AddComponent<Engine::TrailRenderer>();
        trailTemplate->SetActive(false);
        Engine::GameObject* poolObject = flow->GetGameObject()->CreateChild("Trails");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<Pools::SceneObjectPoolBehaviour>();
        pool->SetTemplate(trailTemplate);
        poolObject->SetActive(true);
        view = flow->GetGameObject()->AddComponent<TutorialView>();
        view->Set(true, pool, 0.2f, 2.5f, 0.8f, 9.0f);

        target = root->CreateChild("Target")->GetTransform();
        player = root->GetTransform()->Find("Player");
    }
    ~TutorialViewTest() override { screenPresenter->Dispose(); }

    /// Starts the level and the task screen, as the runner does after its start delay.
    void StartScreen() {
        Start();
        screenPresenter->Run(*flow, nullptr);
        loop.Step(2);
    }
    /// A focus on `at` that ends in this frame (nothing there flashes and it holds no time).
    void FocusEndsAt(const glm::vec3& at) {
        target->SetPosition(at);
        Engine::Task<> focus = screenPresenter->ScreenFocus()->FocusTargetAsync(target, {}, 0.0f);
        loop.Step(1);
        // An ASSERT leaves only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_TRUE(focus.IsCompleted());
    }
    Engine::TrailRenderer* Trail(size_t index = 0) const {
        return index < view->Items().size() ? view->Items()[index] : nullptr;
    }
    // Height is dropped because the trail runs at RaisedHeight while the player and the targets
    // are on the ground.
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec3(a.x, 0, a.z), glm::vec3(b.x, 0, b.z)); }

    std::shared_ptr<Engine::NavMeshWorld> navMesh = std::make_shared<Engine::NavMeshWorld>();
    Engine::EventSystem events;
    std::shared_ptr<Tarnvale::Testing::FakeCameras> cameras = std::make_shared<Tarnvale::Testing::FakeCameras>();
    std::shared_ptr<TutorialScreenPresenter> screenPresenter;
    Pools::SceneObjectPoolBehaviour* pool = nullptr;
    TutorialView* view = nullptr;
    Engine::Transform* target = nullptr;
    Engine::Transform* player = nullptr;
};

TEST_F(TutorialViewTest, ADisabledViewDrawsNothing) {
    view->Set(false, pool, 0.2f, 2.5f, 0.8f, 9.0f);
    StartScreen();
    FocusEndsAt({0, 0, 8});
    loop.Step(10);
    EXPECT_TRUE(view->Items().empty());
}

struct PathCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters and digits.
    std::string name;
    glm::vec3 target;
    float time;
    // True when `time` lets the head come within 0.3 of the target, false when it must still be
    // more than 2 away.
    bool reaches;
    bool aroundTheWall;
};

class TutorialViewPathTest : public TutorialViewTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TutorialViewPathTest, TheHeadRunsAlongThePathForItsTimeThenTheTailFadesAndTheTrailGoesBack) {
    const PathCase& c = GetParam();
    view->Set(true, pool, 0.2f, c.time, 0.8f, 9.0f);
    StartScreen();
    FocusEndsAt(c.target);
    Engine::TrailRenderer* trail = Trail();
    ASSERT_NE(trail, nullptr) << "taken when the focus ends";
    EXPECT_FALSE(trail->GetGameObject()->ActiveSelf()) << "and held back for the delay";
    loop.Step(2);
    ASSERT_TRUE(trail->GetGameObject()->ActiveSelf());
    EXPECT_LT(Flat(trail->GetTransform()->Position(), player->Position()), 0.01f) << "it starts at the player";
    EXPECT_FLOAT_EQ(trail->GetTransform()->Position().y, TutorialView::RaisedHeight);

    float farthestZ = 0.0f;
    // One frame more than the time's tenths: the summed frame times may leave a sliver of it.
    const int moving = static_cast<int>(c.time / 0.1f + 0.5f) + 1;
    // 2.5 s gives 25 + 1 = 26 frames and 0.5 s gives 5 + 1 = 6; the 0.5 added before the cast
    // rounds a quotient just under 25 up instead of cutting it to 24.
    for (int i = 0; i < moving; ++i) {
        loop.Step(1);
        farthestZ = std::max(farthestZ, trail->GetTransform()->Position().z);
        // Past z = 6 the wall has ended, so there the head may cross x from 2 to 4.
        if (c.aroundTheWall && trail->GetTransform()->Position().z < 6.0f) {
            EXPECT_FALSE(trail->GetTransform()->Position().x > 2.0f && trail->GetTransform()->Position().x < 4.0f)
                << "through the wall at frame " << i;
        }
    }
    const glm::vec3 head = trail->GetTransform()->Position();
    EXPECT_TRUE(trail->Enabled());
    EXPECT_FLOAT_EQ(trail->Time(), 0.8f);
    if (c.reaches) {
        EXPECT_LT(Flat(head, c.target), 0.3f) << "the head ends on the target";
    } else {
        EXPECT_GT(Flat(head, c.target), 2.0f) << "the head stops short when its time runs out";
    }
    if (c.aroundTheWall) {
        EXPECT_GT(farthestZ, 6.0f) << "the path goes round the wall's end";
    }

    // The tail fades for 0.8 s, or eight frames. The head may have stopped one frame before the
    // loop above ended, so six more make at most seven and the trail is still held; the next four
    // take it past eight.
    loop.Step(6);
    EXPECT_EQ(trail->GetTransform()->Position(), head) << "the head stays while the tail fades";
    EXPECT_EQ(view->Items().size(), 1u);
    loop.Step(4);
    EXPECT_TRUE(view->Items().empty()) << "back in the pool after the fade";
    EXPECT_FALSE(trail->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(trail->Enabled());
}

// The straight line to (6, 0, 0) crosses the wall, so that head has to go round it. CutShort has 9
// units to cover in 0.5 s and is caught on the way.
INSTANTIATE_TEST_SUITE_P(Paths, TutorialViewPathTest,
                         ::testing::Values(PathCase{"Straight", {0, 0, 8}, 2.5f, true, false},
                                           PathCase{"AroundTheWall", {6, 0, 0}, 2.5f, true, true},
                                           PathCase{"CutShort", {0, 0, 9}, 0.5f, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TutorialViewTest, AFailedPathLeavesTheTrailAtThePlayerUntilTheClear) {
    StartScreen();
    // The yard reaches only to 10 on each axis, so no path leads here. A trail with a path would
    // be gone after 0.2 + 2.5 + 0.8 = 3.5 s; the 5 s stepped here show that this one stays.
    FocusEndsAt({60, 0, 60});
    loop.Step(50);
    Engine::TrailRenderer* trail = Trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->GetGameObject()->ActiveSelf());
    EXPECT_LT(Flat(trail->GetTransform()->Position(), player->Position()), 0.01f);
    view->Clear();
    EXPECT_TRUE(view->Items().empty());
    EXPECT_FALSE(trail->GetGameObject()->ActiveSelf());
}

TEST_F(TutorialViewTest, TwoFocusesWithinTheDelayGiveTwoTrailsAndTheClearReturnsBoth) {
    StartScreen();
    FocusEndsAt({0, 0, 8});
    // Each focus takes one frame, so this one ends 0.1 s after the first, before that one's delay
    // is over.
    FocusEndsAt({-6, 0, 4});
    ASSERT_EQ(view->Items().size(), 2u);
    loop.Step(7);
    Engine::TrailRenderer* first = Trail(0);
    Engine::TrailRenderer* second = Trail(1);
    ASSERT_NE(first, second);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(second->GetGameObject()->ActiveSelf());
    EXPECT_GT(first->GetTransform()->Position().z, 2.0f);
    EXPECT_LT(second->GetTransform()->Position().x, -2.0f);
    view->Clear();
    EXPECT_TRUE(view->Items().empty());
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(second->GetGameObject()->ActiveSelf());
    // 4 s is longer than a whole trail's 3.5 s, so a routine that had survived the clear would
    // have acted by now.
    loop.Step(40);
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "the cancelled routines touch nothing after the clear";
}

TEST_F(TutorialViewTest, ARunningTrailAllocatesNothingPerFrame) {
    // If allocations were not being counted, the zero expected below would prove nothing.
    ASSERT_TRUE(Tarnvale::Testing::AllocationCounter::IsCounting());
    // The 30 s run outlasts the 10.5 s stepped here, so none of the counted frames falls in the
    // fade.
    view->Set(true, pool, 0.2f, 30.0f, 0.8f, 0.5f);
    StartScreen();
    FocusEndsAt({0, 0, 8});
    loop.Step(5);
    ASSERT_NE(Trail(), nullptr);
    ASSERT_TRUE(Trail()->GetGameObject()->ActiveSelf());
    // Counting starts only now, so that taking the trail and finding its path, which may allocate,
    // are left out.
    Tarnvale::Testing::AllocationCounter counter;
    loop.Step(100);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(view->Items().size(), 1u);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tutorial::Testing
