/*
 * Runs tweens on scene objects through a real player loop and checks how they follow their
 * object's life, the kind of time they use and the code awaiting them. The fixture makes its loop
 * current, attaches the tween manager and creates one object; Frames then steps the loop and the
 * scene's end-of-frame work together. With the default frame of 0.1 seconds, five frames are half
 * of a one-second tween. Expected positions assume linear ease, which the tests set wherever they
 * check an intermediate value.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/PlayerLoop.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace {

/// A scene object tweened on a real frame loop.
class TweenBindingTest : public Tarnvale::Testing::TweenFixture {
protected:
    TweenBindingTest() {
        // The loop that was current before is kept so the destructor can restore it.
        _previousLoop = PlayerLoop::SetCurrent(&loop);
        manager.Attach(loop);
        scene = scenes.CreateScene("Test");
        object = scene->CreateGameObject("Mover");
        transform = object->GetTransform();
    }
    ~TweenBindingTest() override {
        // Detaching comes first, while the loop still exists; it is destroyed after this body.
        manager.Detach();
        PlayerLoop::SetCurrent(_previousLoop);
    }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            // Tweens advance inside the loop step, so the scene's end-of-frame work sees the
            // values of the same frame.
            loop.Step(dt);
            scenes.TickEndOfFrame();
        }
    }

    PlayerLoop loop;
    SceneManager scenes;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;

private:
    PlayerLoop* _previousLoop = nullptr;
};

TEST_F(TweenBindingTest, LinkedTweenDiesWithoutCompletingWhenItsObjectIsDestroyed) {
    bool completed = false;
    bool killed = false;
    Tween t = Tweens::Move(transform, glm::vec3(10, 0, 0), 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLink(object)
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    Frames(5);
    GameObject::Destroy(object);
    // Ten more frames would have finished the tween, so the missing completion proves that it was
    // killed.
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
}

TEST_F(TweenBindingTest, ShortcutOnADestroyedTransformDiesSilently) {
    GameObject* other = scene->CreateGameObject("Other");
    Transform* otherTransform = other->GetTransform();
    // No link is set here; the shortcut itself has to notice that its transform is gone.
    Tween t = Tweens::Scale(otherTransform, 2.0f, 1.0f);
    Frames(1);
    GameObject::Destroy(other);
    Frames(3);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::Kill(otherTransform), 0); // only compared, never touched
}

TEST_F(TweenBindingTest, PauseOnDisablePlayOnEnableFollowsTheObject) {
    int pauses = 0;
    Tween t = Tweens::LocalMoveX(transform, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLink(object, LinkBehaviour::PauseOnDisablePlayOnEnable)
                  .OnPause([&] { ++pauses; });
    Frames(3);
    object->SetActive(false);
    Frames(3);
    // Only the three enabled frames count, 3 * 0.1 = 0.3; the frames spent disabled add nothing
    // and raise a single pause event.
    EXPECT_NEAR(transform->LocalPosition().x, 0.3f, 1e-4f);
    EXPECT_EQ(pauses, 1);
    object->SetActive(true);
    Frames(2); // the first frame resumes and moves
    EXPECT_NEAR(transform->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenBindingTest, KillByTargetFindsTheTransformsTweens) {
    Tweens::Scale(transform, 2.0f, 1.0f);
    Tweens::LocalMoveY(transform, 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(transform));
    // Neither tween was given a target explicitly. The shortcuts register the transform
    // themselves, and Kill returns how many it ended.
    EXPECT_EQ(Tweens::Kill(transform), 2);
}

TEST_F(TweenBindingTest, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
    loop.SetTimeScale(0.0f);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Passing true makes the tween use unscaled time, so five frames still bring it to 0.5.
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Frames(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenBindingTest, FixedTweensAdvanceByTheFixedStep) {
    float fixed = 0.0f;
    Tweens::To([&] { return fixed; }, [&](float v) { fixed = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
    Frames(5, 0.1f); // 25 fixed steps of 0.02 s
    // The tolerance is wider than elsewhere because 25 small steps add up their rounding.
    EXPECT_NEAR(fixed, 0.5f, 1e-3f);
}

TEST_F(TweenBindingTest, JumpLandsOnTheEndAndPeaksAtThePowerMidway) {
    // With a single jump the peak lies at half time, where x is 4 / 2 = 2 and y reaches the power
    // of 2.
    Tweens::Jump(transform, glm::vec3(4, 0, 0), 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(transform->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(transform->Position().y, 2.0f, 1e-4f);
    Frames(6);
    EXPECT_NEAR(transform->Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(transform->Position().y, 0.0f, 1e-4f);
}

TEST_F(TweenBindingTest, PunchAndShakeReturnToTheStartValue) {
    transform->SetLocalScale(glm::vec3(1.0f));
    transform->SetPosition(glm::vec3(1, 2, 3));
    Tweens::PunchScale(transform, glm::vec3(0.3f), 0.2f, 10, 1);
    Tweens::ShakePosition(transform, 0.5f, glm::vec3(1, 0, 1));
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        Frames(1, 0.05f);
        // The result is collected over all four frames, so one frame that happens to lie at the
        // start position does not fail the test.
        moved = moved || transform->Position() != glm::vec3(1, 2, 3);
        EXPECT_EQ(transform->Position().y, 2.0f); // no strength on y
    }
    EXPECT_TRUE(moved);
    // The total becomes 14 * 0.05 = 0.7 seconds, past the end of both the punch (0.2) and the
    // shake (0.5).
    Frames(10, 0.05f);
    EXPECT_NEAR(glm::length(transform->LocalScale() - glm::vec3(1.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(transform->Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
}

TEST_F(TweenBindingTest, RotateModesFastTakesTheShortWayAndBeyond360CountsTurns) {
    GameObject* spinner = scene->CreateGameObject("Spinner");
    // A full turn ends on the orientation it began with, so only the halfway check at 180 degrees
    // shows that it was really travelled.
    Tweens::LocalRotate(spinner->GetTransform(), glm::vec3(0, 0, 360), 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Tweens::Rotate(transform, glm::vec3(0, 270, 0), 1.0f, RotateMode::Fast).SetEase(Ease::Linear);
    Frames(5);
    // The short way to 270 is -90: half way is -45 (315).
    EXPECT_NEAR(transform->EulerAngles().y, 315.0f, 1e-2f);
    EXPECT_NEAR(spinner->GetTransform()->LocalEulerAngles().z, 180.0f, 1e-2f);
    Frames(6);
    // A quaternion and its negative describe the same rotation, so the dot product with the
    // identity may be 1 or -1, and its absolute value is compared.
    EXPECT_NEAR(glm::abs(glm::dot(spinner->GetTransform()->LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
}

TEST_F(TweenBindingTest, CatmullRomPathPassesThroughEveryWaypoint) {
    const std::vector<glm::vec3> points{{1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    Tweens::Path(transform, points, 1.5f, PathType::CatmullRom).SetEase(Ease::Linear);
    float closest[3] = {1e9f, 1e9f, 1e9f};
    // 160 frames of 0.01 seconds cover the 1.5 second path with some to spare, and the short
    // frames place samples close to each waypoint.
    for (int i = 0; i < 160; ++i) {
        Frames(1, 0.01f);
        for (int k = 0; k < 3; ++k)
            closest[k] = std::min(closest[k], glm::length(transform->Position() - points[k]));
    }
    for (float d : closest)
        EXPECT_LT(d, 0.03f);
    EXPECT_NEAR(glm::length(transform->Position() - points.back()), 0.0f, 1e-4f);
}

// The tween and the token are taken by value, so the coroutine frame owns its copies across the
// suspension. The state is a reference and must outlive the task: it stays 0 while waiting,
// becomes 1 on a normal end and 2 on cancellation.
Task<> AwaitTween(Tween tween, CancellationToken token, int& state) {
    try {
        co_await tween.AwaitAsync(token);
        state = 1;
    } catch (const OperationCanceledException&) {
        state = 2;
    }
}

TEST_F(TweenBindingTest, AwaitCompletesWithTheTweenAndCancellationKillsIt) {
    int first = 0;
    Task<> done = AwaitTween(Tweens::Scale(transform, 2.0f, 0.5f), {}, first);
    Frames(4);
    // Four frames reach 0.4 of 0.5 seconds, so the await must still be pending; two more carry it
    // past the end.
    EXPECT_EQ(first, 0);
    Frames(2);
    EXPECT_EQ(first, 1);

    CancellationTokenSource cts;
    int second = 0;
    bool killed = false;
    Tween longer = Tweens::Scale(transform, 3.0f, 5.0f).OnKill([&] { killed = true; });
    Task<> cancelled = AwaitTween(longer, cts.Token(), second);
    Frames(2);
    cts.Cancel();
    // Cancelling kills the tween inside the call, before another frame runs. The awaiting
    // coroutine is checked only after the next frame.
    EXPECT_TRUE(killed);
    EXPECT_FALSE(longer.IsActive());
    Frames(1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenBindingTest, AwaitOfAKilledTweenEndsNormally) {
    int state = 0;
    Tween t = Tweens::Scale(transform, 2.0f, 5.0f);
    Task<> waiting = AwaitTween(t, {}, state);
    Frames(1);
    t.Kill();
    Frames(1);
    // A plain kill is not a cancellation: the await returns without throwing, so the state is 1
    // and not 2.
    EXPECT_EQ(state, 1);
}

TEST_F(TweenBindingTest, WithCancellationKillsAnUnawaitedTween) {
    CancellationTokenSource cts;
    // The token is bound to the tween itself, so cancelling works although no coroutine is
    // waiting.
    Tween t = Tweens::Scale(transform, 2.0f, 5.0f).WithCancellation(cts.Token());
    Frames(1);
    cts.Cancel();
    EXPECT_FALSE(t.IsActive());
}

} // namespace
