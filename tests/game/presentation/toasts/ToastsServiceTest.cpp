/*
 * Drives the toast service through the HUD fixture's frame loop and checks where toasts are at
 * given moments. A shown toast hangs under _toastsParent; after its time it must be back under its
 * pool and switched off, which InPool tests. Fly toasts add a flight and an arrival callback, and
 * only then the two-second wait. Both fixtures register their consumables before RunHud, and the
 * second one also sets its camera and eases before it. Step counts in the first fixture take a
 * frame as 0.1 s, so 20 frames make two seconds.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/utils/numbers/AcronymedPrint.h"
#include "tests/game/presentation/hud/HudFixture.h"
#include "tests/support/AllocationCounter.h"

namespace Tarnvale::Gameplay::Toasts {
namespace {

using Hud::HudConsumableType;

class ToastsServiceTest : public Hud::HudTesting::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        _wood = _consumables.Add("Wood", HudConsumableType::Regular, 10);
        _hidden = _consumables.Add("Internal", HudConsumableType::Hidden, 0);
        _card = _consumables.Add("Card", HudConsumableType::Card, 0);
        RunHud();
    }

    // Both conditions count: a returned toast hangs under the pool's transform and is itself
    // inactive.
    static bool InPool(Engine::GameObject* toast, Pools::SceneObjectPoolBehaviour* pool) {
        return toast->GetTransform()->Parent() == pool->GetTransform() && !toast->ActiveSelf();
    }

    Core::Guid _wood, _hidden, _card;
};

TEST_F(ToastsServiceTest, AnIconToastShowsItsAmountAndIsBackInItsPoolAfterTwoSeconds) {
    _toasts->ShowConsumableToast({_wood, 1500, {3, 1, 2}});
    ASSERT_EQ(_toastsParent->ChildCount(), 1);
    // The pointer is kept because the toast leaves _toastsParent when it returns, and GetChild(0)
    // would no longer find it.
    Engine::GameObject* toast = _toastsParent->GetChild(0)->GetGameObject();
    EXPECT_EQ(toast->GetTransform()->Position(), glm::vec3(3, 1, 2));
    EXPECT_EQ(toast->GetComponentInChildren<Engine::Text>(true)->GetText(), "+" + Utils::AcronymedPrint::ToString(1500));
    // 19 frames are 1.9 s; the 3 after them reach 2.2 s, past the two seconds with room for
    // rounding.
    _loop.Step(19);
    EXPECT_FALSE(InPool(toast, _iconToasts)) << "still out just before two seconds";
    _loop.Step(3);
    EXPECT_TRUE(InPool(toast, _iconToasts));
}

TEST_F(ToastsServiceTest, ATextToastGoesBackToItsPoolAfterTwoSeconds) {
    TextToast* toast = _toasts->ShowTextToast({0, 0, 0}, "Full");
    EXPECT_EQ(toast->Label()->GetText(), "Full");
    _loop.Step(22);
    EXPECT_TRUE(InPool(toast->GetGameObject(), _textToasts));
}

// A burst of damage numbers (a crowd struck at once), shown and returned twice over: the pool's
// toasts were readied by Run and the return queue was sized, so nothing is allocated.
TEST_F(ToastsServiceTest, DamageToastBurstsShowAndReturnWithoutAllocating) {
    // Without a working counter the zero below would prove nothing.
    ASSERT_TRUE(Testing::AllocationCounter::IsCounting());
    const std::string numbers[] = {"7", "12", "150", "3.5K", "99", "1", "48", "20"};
    std::vector<TextToast*> shown;
    // The strings and the vector's room are made before the counter starts, so that the test's own
    // storage is not counted; clear() keeps that room for the second round.
    shown.reserve(std::size(numbers));
    const Testing::AllocationCounter counter;
    for (int round = 0; round < 2; ++round) {
        shown.clear();
        for (const std::string& number : numbers)
            shown.push_back(_toasts->ShowDamageToast({1, 0, 2}, number));
        EXPECT_EQ(_toasts->PendingReturns(), std::size(numbers));
        _loop.Step(22);
        EXPECT_EQ(_toasts->PendingReturns(), 0u);
    }
    EXPECT_EQ(counter.Count(), 0u);
    // shown holds the second round, whose last number is 20; a returned toast keeps its text.
    EXPECT_EQ(shown.back()->Label()->GetText(), "20");
    for (TextToast* toast : shown)
        EXPECT_FALSE(toast->GetGameObject()->ActiveSelf()) << "back in its pool";
}

TEST_F(ToastsServiceTest, AToastShownAfterDisposeStaysOut) {
    Engine::GameObject* early = _toasts->ShowTextToast({0, 0, 0}, "Early")->GetGameObject();
    _toasts->Dispose();
    // After Dispose a toast can still be shown, but no return is queued for it, so it stays out
    // just like the early one.
    Engine::GameObject* late = _toasts->ShowTextToast({0, 0, 0}, "Late")->GetGameObject();
    _loop.Step(22);
    EXPECT_FALSE(InPool(early, _textToasts)) << "Dispose drops what waits";
    EXPECT_FALSE(InPool(late, _textToasts));
    EXPECT_EQ(_toasts->PendingReturns(), 0u);
}

TEST_F(ToastsServiceTest, AFlyToastCallsBackOnArrivalAndGoesBackTwoSecondsLater) {
    int arrivals = 0;
    _toasts->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1}, [&] { ++arrivals; });
    ASSERT_EQ(_toastsParent->ChildCount(), 1);
    Engine::GameObject* toast = _toastsParent->GetChild(0)->GetGameObject();
    int frames = 0;
    // The comma expression counts one frame per test of the condition and then yields whether the
    // callback has run; 50 frames cap the wait.
    ASSERT_TRUE(_loop.StepUntil([&] { return ++frames, arrivals > 0; }, 50));
    EXPECT_GE(frames, 5) << "the flight takes its time";
    // The two seconds count from the arrival, not from the launch: 18 frames on it is still out,
    // 22 frames on it is back.
    _loop.Step(18);
    EXPECT_FALSE(InPool(toast, _flyToasts));
    _loop.Step(4);
    EXPECT_TRUE(InPool(toast, _flyToasts));
    EXPECT_EQ(arrivals, 1);
}

TEST_F(ToastsServiceTest, AHiddenConsumableFliesNothingButCallsBackAtOnce) {
    int arrivals = 0;
    _toasts->ShowConsumableFlyToast(_hidden, {0, 0, 0}, {1, 0, 1}, [&] { ++arrivals; });
    // Read without stepping the loop, so the callback must run inside the call itself.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(_flyToasts->GetTransform()->ChildCount(), 0);
}

TEST_F(ToastsServiceTest, ACardFliesToTheInventoryButton) {
    int arrivals = 0;
    _toasts->ShowConsumableFlyToast(_card, {0, 0, 0}, {1, 0, 1}, [&] { ++arrivals; });
    ASSERT_TRUE(_loop.StepUntil([&] { return arrivals > 0; }, 50));
    EXPECT_EQ(arrivals, 1);
}

TEST_F(ToastsServiceTest, TwoFlightsStartedTogetherLandOnDifferentPoints) {
    _toasts->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1}, nullptr);
    _toasts->ShowConsumableFlyToast(_wood, {0, 0, 0}, {1, 0, 1}, nullptr);
    _loop.Step(3);
    Engine::Transform* toasts = _toastsParent;
    ASSERT_EQ(toasts->ChildCount(), 2);
    auto moveRoot = [](Engine::Transform* toast) { return toast->GetChild(0)->GetChild(0)->Position(); };
    // Both flights are given the same start and end, so the difference has to come from the spread
    // of their landing points.
    EXPECT_NE(moveRoot(toasts->GetChild(0)), moveRoot(toasts->GetChild(1)));
}

/// Fly toasts seen through a game camera of ten pixels per world unit with the world origin at
/// the screen's centre, their last leg eased in slowly (InExpo).
class FlyToastOverTheGameCameraTest : public Hud::HudTesting::HudFixture {
protected:
    // Short frames, so the first frame of the last leg hardly moves the icon.
    FlyToastOverTheGameCameraTest() : HudFixture(0.01f) {}

    void SetUp() override {
        HudFixture::SetUp();
        _wood = _consumables.Add("Wood", HudConsumableType::Regular, 10);
        _toastsCamera = &_camera;
        // Set on the template before RunHud, so that the toasts made from it carry these eases.
        _flyToasts->Template()->GetComponent<FlyToastAnimation>()->SetEases(Engine::Ease::Linear, Engine::Ease::InExpo);
        RunHud();
    }

    Ui::UiTesting::FlatCamera _camera;
    Core::Guid _wood;
};

TEST_F(FlyToastOverTheGameCameraTest, TheLastLegStartsOnTheHudWhereTheCameraShowsTheIconAndKeepsItsEase) {
    // Far to the right of the camera, so a point kept in world units would sit near the centre.
    _toasts->ShowConsumableFlyToast(_wood, {20, 0, 0}, {20, 0, 1}, nullptr);
    ASSERT_EQ(_toastsParent->ChildCount(), 1);
    Engine::GameObject* toast = _toastsParent->GetChild(0)->GetGameObject();
    Engine::Transform* move = toast->GetTransform()->GetChild(0)->GetChild(0);
    auto* icon = static_cast<Engine::RectTransform*>(toast->GetComponent<ConsumableFlyToast>()->GetIcon()->GetTransform());
    glm::vec3 landing(0.0f);
    // Stops on the frame the icon moves under the canvas. Until then landing is overwritten each
    // frame, so it ends as the last world position before the change.
    ASSERT_TRUE(_loop.StepUntil(
        [&] {
            if (icon->Parent() == _canvasRect)
                return true;
            landing = move->Position();
            return false;
        },
        100));
    // Ten pixels per unit from the centre: a landing at x 20 should show at 200, while an
    // unconverted position would sit near 20.
    const glm::vec2 start(landing.x * 10.0f, landing.y * 10.0f);
    EXPECT_GT(start.x, 150.0f) << "the landing lies 17 to 23 units right of the camera's centre";
    EXPECT_NEAR(icon->LocalPosition().x, start.x, 3.0f);
    EXPECT_NEAR(icon->LocalPosition().y, start.y, 3.0f);
    EXPECT_FLOAT_EQ(icon->LocalPosition().z, 0.0f);
    EXPECT_EQ(icon->SizeDelta(), glm::vec2(100.0f)) << "the HUD's icon size, not the world toast's";

    Hud::ConsumableCounterView* counter = _screen->GetConsumableCounter(_wood);
    ASSERT_NE(counter, nullptr);
    const glm::vec3 end = counter->GetIconTransform()->Position();
    const float distance = glm::distance(glm::vec2(icon->Position()), glm::vec2(end));
    // A long leg is needed for the nine-tenths check below to mean something.
    ASSERT_GT(distance, 100.0f);
    _loop.Step(10);  // half of the 0.2 s leg
    ASSERT_EQ(icon->Parent(), _canvasRect);
    // InExpo at half time is 2^(-5), about 0.03, so some 97% of the way remains; a linear leg
    // would have 50% left and fail.
    EXPECT_GT(glm::distance(glm::vec2(icon->Position()), glm::vec2(end)), distance * 0.9f)
        << "an in-expo leg has hardly left its start halfway through";
}

TEST_F(ToastsServiceTest, AFlyToastToAnObjectLandsOnItsPointOnTheUiLayerAndGetsItsLayersBack) {
    // The run names the layers at start-up; this fixture names only the one the toast uses.
    if (Engine::Layers::NameToLayer("UI") < 0)
        Engine::Layers::SetName(5, "UI");
    // Read after the name is set, since an unknown name gives a negative index.
    const int ui = Engine::Layers::NameToLayer("UI");
    int arrivals = 0;
    const glm::vec3 start(10, 20, 0), end(300, 500, 0);
    _toasts->ShowConsumableFlyToastToObject(_wood, start, end, 0.25f, glm::vec3(2.0f), Engine::Ease::Linear,
                                            [&] { ++arrivals; });
    ASSERT_EQ(_toastsParent->ChildCount(), 1);
    Engine::GameObject* toast = _toastsParent->GetChild(0)->GetGameObject();
    Engine::GameObject* icon = toast->GetComponent<ConsumableFlyToast>()->GetIcon()->GetGameObject();
    EXPECT_EQ(toast->GetTransform()->Position(), start);
    EXPECT_EQ(toast->GetTransform()->LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(toast->Layer(), ui);
    EXPECT_EQ(icon->Layer(), ui);
    EXPECT_TRUE(toast->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf()) << "the show root is on while flying";

    ASSERT_TRUE(_loop.StepUntil([&] { return arrivals > 0; }, 60));
    EXPECT_EQ(arrivals, 1);
    // Read as soon as the callback has run: the toast is still out at its end point, with its
    // layers and show root already reset.
    const glm::vec3 landed = toast->GetTransform()->Position();
    EXPECT_NEAR(landed.x, end.x, 1e-3f);
    EXPECT_NEAR(landed.y, end.y, 1e-3f);
    EXPECT_EQ(toast->Layer(), 0) << "back on the layer it had";
    EXPECT_EQ(icon->Layer(), 0);
    EXPECT_FALSE(toast->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    _loop.Step(22);
    EXPECT_TRUE(InPool(toast, _flyToasts)) << "back in its pool two seconds after landing";
}

} // namespace
} // namespace Tarnvale::Gameplay::Toasts
