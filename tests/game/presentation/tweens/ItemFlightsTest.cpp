/*
 * Steps tweens and flights frame by frame and compares positions, scales and end callbacks with
 * values worked out by hand. The flyer tests cover a batch of icons that leave one after another
 * and an awaited run that ends after the last. The others cover single items on an arc, a
 * shrinking flight or a straight move, and an animator float. Scene tests share the fixture's
 * _scene and _loop, with frames of 0.1 s; the projectile curve test needs neither. Objects are set
 * up first, then the tween is started and the loop stepped.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumablesPool.h"
#include "game/presentation/tweens/AnimatorTweenExtension.h"
#include "game/presentation/tweens/ItemTweenUtil.h"
#include "game/presentation/tweens/ItemsFlyer.h"
#include "game/presentation/tweens/ProjectileFlight.h"
#include "game/presentation/tweens/ProjectileFlightTransformTweenExtension.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Tweening {
namespace {

using Ui::UiTesting::PresentationFixture;

/// A flyer with `icons` images under its root, far from the target at (100, 0, 0).
class ItemsFlyerTest : public PresentationFixture {
protected:
    // Builds the object tree first and calls Init last, so that the icons are already under the
    // root handed to SetParts.
    ItemsFlyer* MakeFlyer(int icons, Engine::Ease ease = Engine::Ease::Linear) {
        Engine::GameObject* object = _scene->CreateGameObject("Flyer");
        Engine::GameObject* root = object->CreateChild("Root");
        for (int i = 0; i < icons; ++i) {
            Engine::GameObject* icon = root->CreateChild("Icon" + std::to_string(i));
            icon->AddComponent<Engine::RectTransform>();
            icon->AddComponent<Engine::Image>();
            icon->SetActive(i % 2 == 0); // inactive ones count too
        }
        auto* flyer = object->AddComponent<ItemsFlyer>();
        flyer->SetParts(root->GetTransform(), ease);
        flyer->Init();
        return flyer;
    }
    // The target lies along x from a flyer at the origin, so x alone tells whether an icon has
    // moved.
    static float X(Engine::Image* icon) { return icon->GetTransform()->Position().x; }

    glm::vec3 _target{100, 0, 0};
};

// With 3 icons: each has scaled in by 0.4 s, icon i moves from 0.4 + 0.2 * i and takes 0.4 s, so
// the last lands at 0.8 + 0.4 = 1.2 s. The run itself completes one 0.2 s step later, at 1.4 s.
TEST_F(ItemsFlyerTest, EachIconMovesOneDelayStepAfterTheLastAndTheBatchEndsOneStepAfterTheLastIcon) {
    ItemsFlyer* flyer = MakeFlyer(3);
    ASSERT_EQ(flyer->Icons().size(), 3u);
    for (Engine::Image* icon : flyer->Icons())
        EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    int arrivals = 0;
    auto subscription = flyer->OnItemFlyEndAsObservalbe().Subscribe([&](Engine::Unit) { ++arrivals; });
    Engine::Task<> run = flyer->RunAsync("Wood", 3, _target, {});
    // No frame has run yet: sprite and activation are set by the call itself, also for the icon
    // that leaves last.
    EXPECT_EQ(flyer->Icons()[0]->SpriteName(), "Wood");
    EXPECT_TRUE(flyer->Icons()[2]->GetGameObject()->ActiveSelf());

    _loop.Step(4); // 0.4 s: every icon has scaled in, none has moved
    for (Engine::Image* icon : flyer->Icons()) {
        EXPECT_EQ(X(icon), 0.0f);
        EXPECT_NEAR(icon->GetTransform()->LocalScale().x, ItemsFlyer::kDefaultItemScaleMultiplier, 1e-4f);
    }
    _loop.Step(1); // 0.5 s: icon 0 moves from 0.4 s, icon 1 from 0.6 s, icon 2 from 0.8 s
    EXPECT_GT(X(flyer->Icons()[0]), 0.0f);
    EXPECT_EQ(X(flyer->Icons()[1]), 0.0f);
    _loop.Step(2);
    EXPECT_GT(X(flyer->Icons()[1]), 0.0f);
    EXPECT_EQ(X(flyer->Icons()[2]), 0.0f);
    _loop.Step(5); // 1.2 s: the last icon has arrived
    EXPECT_EQ(arrivals, 3);
    EXPECT_FALSE(run.IsCompleted());
    _loop.Step(2); // 1.4 s
    EXPECT_TRUE(run.IsCompleted());
    // Arrived icons go back off, where and as big as they started.
    for (Engine::Image* icon : flyer->Icons()) {
        EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
        EXPECT_EQ(X(icon), 0.0f);
    }
    // The handler writes to the local arrivals, so the subscription ends before that goes out of
    // scope.
    subscription->Dispose();
}

struct WaitCase {
    std::string name;
    int icons;
    // May be larger than icons, or zero; the smaller of the two is what flies.
    int amount;
    int framesToEnd; ///< 0.1 s frames
};

class ItemsFlyerWaitTest : public ItemsFlyerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ItemsFlyerWaitTest, TheWaitCountsTheIconsThatFly) {
    const WaitCase& c = GetParam();
    ItemsFlyer* flyer = MakeFlyer(c.icons);
    Engine::Task<> run = flyer->RunAsync("Stone", c.amount, _target, {});
    // One frame short and then the exact frame, so a wait that is too short and one that is too
    // long both fail.
    _loop.Step(c.framesToEnd - 1);
    EXPECT_FALSE(run.IsCompleted());
    _loop.Step(1);
    EXPECT_TRUE(run.IsCompleted());
}

// The wait is 0.8 s plus 0.2 s for each flying icon, and min(icons, amount) icons fly. Five icons
// with amount nine give 0.8 + 5 * 0.2 = 1.8 s, 18 frames; when none flies the 0.8 s remain, 8
// frames.
INSTANTIATE_TEST_SUITE_P(Batches, ItemsFlyerWaitTest,
                         ::testing::Values(WaitCase{"five_icons_amount_nine", 5, 9, 18}, WaitCase{"amount_zero", 3, 0, 8},
                                           WaitCase{"no_icons", 0, 4, 8}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ItemsFlyerTest, CancellingEndsTheWaitAndRestoresEveryIcon) {
    ItemsFlyer* flyer = MakeFlyer(3, Engine::Ease::OutQuad);
    Engine::CancellationTokenSource cts;
    Engine::Task<> run = flyer->RunAsync("Wood", 3, _target, cts.Token());
    // 0.6 s: icon 0 is in flight, so cancelling has a moved icon to put back.
    _loop.Step(6);
    cts.Cancel();
    _loop.Step(1);
    EXPECT_EQ(run.Status(), Engine::TaskStatus::Canceled);
    for (Engine::Image* icon : flyer->Icons()) {
        EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
        EXPECT_EQ(X(icon), 0.0f);
        EXPECT_NEAR(icon->GetTransform()->LocalScale().x, ItemsFlyer::kDefaultItemScaleMultiplier, 1e-4f);
    }
    EXPECT_FALSE(Engine::Tweens::IsTweening(flyer));
}

class ArcTest : public PresentationFixture {};

TEST_F(ArcTest, AnArcRisesItsHeightAboveTheChordAtHalfProgressAndAnOvershootDipsBelowIt) {
    const glm::vec3 a(0, 1, 0), b(10, 1, 0);
    // The chord is level at y 1, so the height of 2 gives 3 in the middle.
    EXPECT_NEAR(ItemTweenUtil::Parabola(a, b, 2.0f, 0.5f).y, 3.0f, 1e-5f);
    EXPECT_NEAR(ItemTweenUtil::Parabola(a, b, 2.0f, 0.5f).x, 5.0f, 1e-5f);
    // Past the end the blend stays at the end while the rise turns negative.
    const glm::vec3 over = ItemTweenUtil::Parabola(a, b, 2.0f, 1.1f);
    EXPECT_EQ(over.x, 10.0f);
    EXPECT_LT(over.y, 1.0f);
    EXPECT_NEAR(ItemTweenUtil::ParabolaFunc(0.25f, 2.0f), 1.5f, 1e-5f);

    Engine::GameObject* item = _scene->CreateGameObject("Item");
    int kills = 0;
    ItemTweenUtil::ItemFlight(item->GetTransform(), a, glm::quat(1, 0, 0, 0), b, glm::quat(1, 0, 0, 0), glm::vec3(2.0f), 1.0f,
                              2.0f, Engine::Ease::Linear, [&] { ++kills; });
    // Half of the 1 s flight, where the linear ease stands at the top of the arc; the 6 frames
    // after it run past the end, so the flight is dead by then.
    _loop.Step(5);
    EXPECT_NEAR(item->GetTransform()->Position().y, 3.0f, 1e-4f);
    _loop.Step(6);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(item->GetTransform()->LocalScale(), glm::vec3(1.0f)); // set back when the flight dies
    EXPECT_NEAR(item->GetTransform()->Position().x, 10.0f, 1e-4f);

    // An overshooting ease carries the item below the chord near the end.
    Engine::GameObject* other = _scene->CreateGameObject("Other");
    // Starts above the whole arc, whose top is 3, so the first sample replaces it. Each frame is
    // sampled because the dip lasts only briefly before the item settles at the end.
    float lowest = 10.0f;
    ItemTweenUtil::ItemFlight(other->GetTransform(), a, glm::quat(1, 0, 0, 0), b, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), 1.0f,
                              2.0f, Engine::Ease::OutBack);
    for (int i = 0; i < 10; ++i) {
        _loop.Step(1);
        lowest = std::min(lowest, other->GetTransform()->Position().y);
    }
    EXPECT_LT(lowest, 1.0f);
}

/// A consumables pool with one template, as the level holds it.
class PooledFlightTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        _id.SetGuid(Core::Guid::NewGuid());
        Engine::GameObject* view = _scene->CreateGameObject("WoodView");
        view->SetActive(false);
        Engine::GameObject* poolObject = _scene->CreateGameObject("Consumables");
        // The pool object stays off while its bindings are set, so what activation starts finds
        // them in place.
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<Consumables::ConsumablesPool>();
        _pool->SetBindings({Pools::KeyedTemplateBinding<Consumables::ConsumablePersistenceId>{_id, view}});
        poolObject->SetActive(true);
        _parent = _scene->CreateGameObject("Parent")->GetTransform();
        _parent->SetPosition({5, 0, 0});
    }
    Consumables::ConsumablePersistenceId _id;
    Consumables::ConsumablesPool* _pool = nullptr;
    Engine::Transform* _parent = nullptr;
};

TEST_F(PooledFlightTest, ALocalFlightKeepsFullSizeToThreeQuartersThenShrinksAndTheViewGoesBack) {
    Engine::Sequence flight = ItemTweenUtil::ItemFlightLocal(_id, *_pool, _parent, {5, 0, 0}, glm::quat(1, 0, 0, 0),
                                                             {5, 0, 8}, 1.0f, 1.0f, true);
    flight.SetEase(Engine::Ease::Linear); // the progress keeps its own default ease
    Engine::Transform* view = _parent->GetChild(0);
    ASSERT_NE(view, nullptr);
    float v = 0.0f;
    bool sawShrink = false;
    for (int i = 0; i < 9; ++i) {
        _loop.Step(1);
        // The expected progress is worked out from time with OutQuad, not linearly: at 0.5 s it is
        // 1 - 0.25 = 0.75, still full size, and at 0.6 s it is 0.84, where the scale is 0.16. The
        // scale thus drops from 1 to below 0.25 in one go.
        const float progress = Engine::EaseFunctions::Evaluate(Engine::Ease::OutQuad, 0.1f * float(i + 1));
        v = progress;
        if (v <= 0.75f) {
            EXPECT_EQ(view->LocalScale(), glm::vec3(1.0f)) << "at v " << v;
        } else {
            EXPECT_NEAR(view->LocalScale().x, 1.0f - v, 1e-4f) << "at v " << v;
            sawShrink = true;
        }
    }
    EXPECT_TRUE(sawShrink);
    _loop.Step(2);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf()); // back in its pool
    // Set back on return, or the next user of the pooled view would get a shrunken one.
    EXPECT_EQ(view->LocalScale(), glm::vec3(1.0f));
}

TEST_F(PooledFlightTest, AMoveGoesStraightAndReturnsTheView) {
    int kills = 0;
    ItemTweenUtil::ItemMove(_id, *_pool, {0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 4}, glm::quat(1, 0, 0, 0), 0.5f,
                            Engine::Ease::Linear, [&] { ++kills; });
    _loop.Step(6);
    EXPECT_EQ(kills, 1);
    // The popped view still stands at the end of the move, which shows that it is the one that
    // flew.
    EXPECT_EQ(_pool->Get(_id).Pop(false)->GetTransform()->Position(), glm::vec3(0, 0, 4));
}

struct CurveCase {
    std::string name;
    float startY, endY, raise;
    // The height is a * t * t + b * t + startY, and atHalf is its value at t 0.5. For a -2 and b 4
    // from 0 that is -0.5 + 2 = 1.5, and at t 1 it is 2, the end and also the apex.
    float a, b, atHalf;
};

class ProjectileFlightCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ProjectileFlightCurveTest, TheCurvePassesBothEndsWithItsApexAtTheRaise) {
    const CurveCase& c = GetParam();
    const ProjectileFlight flight({0, c.startY, 0}, {4, c.endY, 0}, c.raise);
    EXPECT_NEAR(flight.a, c.a, 1e-5f);
    EXPECT_NEAR(flight.b, c.b, 1e-5f);
    EXPECT_NEAR(flight.Evaluate(0.5f).y, c.atHalf, 1e-5f);
    EXPECT_NEAR(flight.Evaluate(0.5f).x, 2.0f, 1e-5f);
    EXPECT_NEAR(flight.Evaluate(1.0f).y, c.endY, 1e-5f);
    // A step of 0.125 is exact in binary, so the loop really reaches t 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f)
        EXPECT_FALSE(std::isnan(flight.Evaluate(t).y));
}

INSTANTIATE_TEST_SUITE_P(Curves, ProjectileFlightCurveTest,
                         ::testing::Values(CurveCase{"level_raise_one", 0, 0, 1, -4, 4, 1},
                                           CurveCase{"negative_raise_between_the_ends_flies_as_zero", 0, 2, -1, -2, 4, 1.5f},
                                           CurveCase{"raise_zero_up", 0, 2, 0, -2, 4, 1.5f}),
                         [](const auto& info) { return info.param.name; });

class ProjectileMoveTest : public PresentationFixture {};

TEST_F(ProjectileMoveTest, ATransformFliesFromWhereItStandsAndFromMovesTheStart) {
    Engine::Transform* ball = _scene->CreateGameObject("Ball")->GetTransform();
    ball->SetPosition({0, 0, 0});
    Engine::Tween tween = ProjectileFlightTransformTweenExtension::DOProjectileMove(ball, {4, 0, 0}, 1.0f);
    SetVertexRaise(tween, 1.0f).SetEase(Engine::Ease::Linear);
    EXPECT_EQ(tween.Target(), ball);
    _loop.Step(5);
    EXPECT_NEAR(ball->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(ball->Position().y, 1.0f, 1e-4f);
    _loop.Step(6);
    EXPECT_NEAR(ball->Position().x, 4.0f, 1e-4f);

    // From a point: the flight starts there, set at once.
    Engine::Tween back = ProjectileFlightTransformTweenExtension::DOProjectileMove(ball, {0, 0, 0}, 1.0f);
    back.SetEase(Engine::Ease::Linear).From(glm::vec3(8, 0, 0));
    // Checked before any step, as From places the ball itself.
    EXPECT_EQ(ball->Position(), glm::vec3(8, 0, 0));
    _loop.Step(5);
    EXPECT_NEAR(ball->Position().x, 4.0f, 1e-4f);
}

class TweenFloatTest : public PresentationFixture {};

TEST_F(TweenFloatTest, AnAnimatorFloatTweensFromItsValueWithTheDefaultEase) {
    auto controller = std::make_shared<Engine::AnimatorController>("Blend");
    controller->AddParameter("Blend", Engine::AnimatorParameterType::Float).defaultFloat = 2.0f;
    controller->AddLayer("Base");
    controller->AddState(0, "Idle", nullptr);
    auto* animator = _scene->CreateGameObject("Rig")->AddComponent<Engine::Animator>();
    animator->SetController(controller);
    animator->Update(0);
    const int hash = Engine::Animator::StringToHash("Blend");
    AnimatorTweenExtension::TweenFloat(animator, hash, 4.0f, 1.0f);
    _loop.Step(5);
    // OutQuad at half is 0.75, so the float stands at 2 + 2 * 0.75 = 3.5.
    EXPECT_NEAR(animator->GetFloat(hash), 2.0f + 2.0f * Engine::EaseFunctions::Evaluate(Engine::Ease::OutQuad, 0.5f), 1e-4f);
    _loop.Step(6);
    EXPECT_EQ(animator->GetFloat(hash), 4.0f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Tweening
