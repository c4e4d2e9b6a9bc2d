/*
 * Covers the registry of popups that stand over points in the world: where they are placed, how
 * they follow, how they are stacked and how they end. Show asks the registry for a presenter whose
 * view is positioned at once and again as the loop steps. For the animated popup type, ending
 * takes two stages: a stop or clear starts the hide, and FinishHide then reports the animation as
 * done. Tests therefore keep the view pointer from before the stop and check IsRunning after the
 * hide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/ICanvasCamera.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/SimplePopupScreen.h"
#include "game/presentation/ui/UiSpace.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using TestPopupPresenter = RecordingPresenter<TestPopupScreen>;

class GameplayScreenPopupsTest : public PresentationFixture {
protected:
    // The fixture's own setup comes first, since the views and the registry are built on its
    // objects. The camera is handed over as a callable, which lets another test supply none.
    void SetUp() override {
        PresentationFixture::SetUp();
        BuildStandardViews();
        _popups = std::make_unique<GameplayScreenPopups>(*_factory, [this] { return &_camera; });
    }
    // The anchoring loops of cancelled popups unwind at their next frame, before the loop goes.
    void TearDown() override {
        _popups.reset();
        _loop.Step();
    }

    Engine::Transform* MakePoint(const std::string& name, glm::vec3 position) {
        Engine::GameObject* object = _scene->CreateGameObject(name);
        object->GetTransform()->SetPosition(position);
        return object->GetTransform();
    }

    // The multiplier is the lift above the point in popup heights; 0 puts the popup on the point
    // itself.
    std::shared_ptr<TestPopupPresenter> Show(Engine::Transform* point, float multiplier = 1.0f) {
        return _popups->ShowScreen<TestPopupPresenter, TestPopupScreen>(point, ScreenOpenType::Interactable, multiplier);
    }

    // Plays the part of the hide animation's final event. The view must carry a PopupAnimation, so
    // this is used with TestPopupScreen and not with the plain TestScreen.
    static void FinishHide(ScreenBase* view) {
        view->GetGameObject()->GetComponent<PopupAnimation>()->Animator_Internal_OnHidden();
    }

    FlatCamera _camera;
    std::unique_ptr<GameplayScreenPopups> _popups;
};

TEST_F(GameplayScreenPopupsTest, ProjectionLandsOnTheCanvasPoint) {
    // The flat camera gives 10 canvas units per world unit, so (3, 4) becomes (30, 40). The
    // expected positions in the other tests follow from this scale.
    EXPECT_EQ(UiSpace::WorldToUiSpace(_camera, *_canvas, {3, 4, 0}), glm::vec2(30, 40));
}

struct AnchorRow {
    std::string name;
    float multiplier;
    glm::vec2 expected;
};

class PopupAnchoring : public GameplayScreenPopupsTest, public ::testing::WithParamInterface<AnchorRow> {};

TEST_P(PopupAnchoring, SitsAboveTheProjectedPointAndFollowsIt) {
    const AnchorRow& row = GetParam();
    Engine::Transform* point = MakePoint("Sawmill", {3, 4, 0});
    auto presenter = Show(point, row.multiplier);
    ScreenBase* view = presenter->Screen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(glm::vec2(view->GetTransform()->LocalPosition()), row.expected) << "placed at once";

    // Moving from (3, 4) to (-2, 0) is -5 and -4 world units, hence -50 and -40 on the canvas
    // whatever the multiplier.
    point->SetPosition({-2, 0, 0});
    _loop.Step();
    EXPECT_EQ(view->GetTransform()->LocalPosition(), glm::vec3(row.expected.x - 50, row.expected.y - 40, 0));
    presenter->Stop();
}

// The point projects to (30, 40) and the popup is 400 high: a multiplier of 1 gives 40 + 400 =
// 440, and 0.8 gives 40 + 320 = 360.
INSTANTIATE_TEST_SUITE_P(Popups, PopupAnchoring,
                         ::testing::Values(AnchorRow{"on_the_point", 0.0f, {30, 40}},
                                           AnchorRow{"one_height_up", 1.0f, {30, 440}},
                                           AnchorRow{"dialog_height", 0.8f, {30, 360}}),
                         [](const ::testing::TestParamInfo<AnchorRow>& info) { return info.param.name; });

struct SafeAreaRow {
    std::string name;
    glm::vec3 point;
    glm::vec2 expected;
};

class PopupSafeArea : public GameplayScreenPopupsTest, public ::testing::WithParamInterface<SafeAreaRow> {};

// The canvas is 1000 x 2000 around its centre, the popup 600 x 400 around its own; the top bar
// takes 200 and the other edges 10.
TEST_P(PopupSafeArea, APopupStaysBelowTheTopBarAndInsideTheCanvas) {
    const SafeAreaRow& row = GetParam();
    // Set before Show because the position is checked without stepping the loop.
    _popups->SetSafeArea(200.0f, 10.0f);
    auto presenter = Show(MakePoint("Pump", row.point), 0.0f);
    ScreenBase* view = presenter->Screen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(glm::vec2(view->GetTransform()->LocalPosition()), row.expected);
    presenter->Stop();
}

// The centre of the popup is limited by half its size and the margins. Upwards that is 1000 - 200
// - 200 = 600, downwards -1000 + 10 + 200 = -790, and sideways 500 - 10 - 300 = 190 either way. So
// a point at y = 95 projects to 950 and is pulled down to 600, while x = -45 projects to -450 and
// is moved in to -190.
INSTANTIATE_TEST_SUITE_P(Popups, PopupSafeArea,
                         ::testing::Values(SafeAreaRow{"inside_stays", {3, 4, 0}, {30, 40}},
                                           SafeAreaRow{"under_the_top_bar_moves_down", {3, 95, 0}, {30, 600}},
                                           SafeAreaRow{"past_the_left_edge_moves_in", {-45, 0, 0}, {-190, 0}},
                                           SafeAreaRow{"past_the_bottom_moves_up", {0, -95, 0}, {0, -790}},
                                           SafeAreaRow{"top_right_corner_moves_both_ways", {60, 120, 0}, {190, 600}}),
                         [](const ::testing::TestParamInfo<SafeAreaRow>& info) { return info.param.name; });

TEST_F(GameplayScreenPopupsTest, TwoPopupsOfOneTypeStandOverTheirOwnPoints) {
    auto a = Show(MakePoint("A", {1, 0, 0}), 0);
    auto b = Show(MakePoint("B", {0, 2, 0}), 0);
    // A second popup of the same type gets its own presenter and view; reusing the first would
    // move it off its point.
    ASSERT_NE(a, b);
    ASSERT_NE(a->Screen(), b->Screen());
    _loop.Step(2);
    EXPECT_EQ(a->Screen()->GetTransform()->LocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(b->Screen()->GetTransform()->LocalPosition(), glm::vec3(0, 20, 0));
    EXPECT_EQ(_popups->Count(), 2u);
}

TEST_F(GameplayScreenPopupsTest, APopupShownWhileAFullScreenIsOpenDrawsUnderIt) {
    // The full screen is opened first, so the popups created after it would draw above it if they
    // were simply appended as last siblings.
    auto* full = _factory->Create<TestScreen>();
    full->GetGameObject()->SetActive(true);
    auto first = Show(MakePoint("TradePost", {0, 0, 0}));
    auto second = Show(MakePoint("Sawmill", {1, 0, 0}));
    for (const auto& popup : {first, second})
        EXPECT_LT(popup->Screen()->GetTransform()->SiblingIndex(), full->GetTransform()->SiblingIndex())
            << "drawn later means drawn above";
    first->Stop();
    second->Stop();
}

TEST_F(GameplayScreenPopupsTest, AStoppedPopupLeavesTheRegistryAndStopsFollowing) {
    Engine::Transform* point = MakePoint("A", {1, 0, 0});
    auto first = Show(point, 0);
    // The view is fetched while the popup runs and is still needed after the stop, to finish the
    // hide and to check its position.
    TestPopupScreen* view = first->Screen();
    first->Stop();
    FinishHide(view);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(_popups->Count(), 0u);

    // The point now projects to x = 50; a view that stays at 10 shows that nothing moves it any
    // more.
    point->SetPosition({5, 0, 0});
    _loop.Step();
    EXPECT_EQ(view->GetTransform()->LocalPosition(), glm::vec3(10, 0, 0)) << "the old loop ended";

    auto second = Show(point, 0);
    EXPECT_NE(second, first) << "a new presenter is built";
    EXPECT_EQ(second->onRunCount, 1);
}

TEST_F(GameplayScreenPopupsTest, CloseButtonClosesAPopup) {
    auto presenter = Show(MakePoint("A", {0, 0, 0}));
    TestPopupScreen* view = presenter->Screen();
    // Closing from the view goes through the same hide as Stop, so the animation has to be
    // finished before the run counts as ended.
    view->CloseInteract();
    FinishHide(view);
    EXPECT_FALSE(presenter->IsRunning());
    EXPECT_EQ(_popups->Count(), 0u);
}

TEST_F(GameplayScreenPopupsTest, ClearHidesEveryPopupAndEmptiesTheList) {
    // Clearing an empty registry has to be harmless.
    _popups->Clear();
    EXPECT_EQ(_popups->Count(), 0u);

    auto a = Show(MakePoint("A", {0, 0, 0}));
    auto b = Show(MakePoint("B", {1, 0, 0}));
    TestPopupScreen* viewA = a->Screen();
    TestPopupScreen* viewB = b->Screen();
    _popups->Clear();
    // The list is empty and both presenters have had their stop call before either hide animation
    // is finished; IsRunning is checked only after both are.
    EXPECT_EQ(_popups->Count(), 0u);
    EXPECT_EQ(a->onStopCount, 1);
    EXPECT_EQ(b->onStopCount, 1);
    FinishHide(viewA);
    FinishHide(viewB);
    EXPECT_FALSE(a->IsRunning());
    EXPECT_FALSE(b->IsRunning());
    EXPECT_FALSE(viewA->GetGameObject()->ActiveSelf());
}

TEST_F(GameplayScreenPopupsTest, ARegistryDroppedWhilePopupsHideLeavesNothingPending) {
    auto presenter = Show(MakePoint("A", {0, 0, 0}));
    TestPopupScreen* view = presenter->Screen();
    std::weak_ptr<TestPopupPresenter> weak = presenter;
    // The test gives up its own reference, so that the weak pointer expires exactly when the
    // registry's side lets go.
    presenter.reset();
    _popups->Clear();
    _popups.reset();
    EXPECT_TRUE(weak.expired()) << "the registry owned the presenter";
    // The view outlives its presenter and registry here. The late animation event must still
    // deactivate it without reaching for either of them.
    FinishHide(view);
    _loop.Step(2);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
}

TEST_F(GameplayScreenPopupsTest, PopupsThatHideAtOnceAreClearedAndDroppedSafely) {
    using PlainPresenter = RecordingPresenter<TestScreen>;
    // These views end their run without FinishHide, so entries may finish while Clear or the
    // destructor is still going through them. Two popups are used each time so that one remains
    // after the first ends.
    auto show = [&](const char* name) {
        return _popups->ShowScreen<PlainPresenter, TestScreen>(MakePoint(name, {0, 0, 0}), ScreenOpenType::Interactable, 1);
    };
    auto a = show("A");
    auto b = show("B");
    _popups->Clear();
    EXPECT_FALSE(a->IsRunning());
    EXPECT_FALSE(b->IsRunning());
    EXPECT_EQ(_popups->Count(), 0u);

    auto c = show("C");
    auto d = show("D");
    // Dropped without a Clear before it; the local shared pointers keep the presenters alive so
    // that their state can be read.
    _popups.reset();
    EXPECT_FALSE(c->IsRunning()) << "dropping the registry cancels its runs";
    EXPECT_FALSE(d->IsRunning());
}

TEST_F(GameplayScreenPopupsTest, APopupWithoutATemplateFailsAndLeavesNoEntry) {
    Engine::Transform* point = MakePoint("A", {0, 0, 0});
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument. The count afterwards shows that the failed show left no entry behind.
    EXPECT_THROW((_popups->ShowScreen<SimplePopupScreenPresenter, SimplePopupScreen>(point, ScreenOpenType::Interactable, 1)),
                 Engine::InvalidOperationException);
    EXPECT_EQ(_popups->Count(), 0u);
}

TEST_F(GameplayScreenPopupsTest, AMissingCameraLeavesThePopupWhereItIs) {
    // A separate registry is needed because the fixture's one always gets a camera. With none, the
    // popup has to survive its first placement and a loop step and keep running.
    GameplayScreenPopups popups(*_factory, [] { return nullptr; });
    auto presenter = popups.ShowScreen<TestPopupPresenter, TestPopupScreen>(MakePoint("A", {3, 4, 0}),
                                                                            ScreenOpenType::Interactable, 1);
    _loop.Step();
    EXPECT_TRUE(presenter->IsRunning());
    popups.Clear();
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
