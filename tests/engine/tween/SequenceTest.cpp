/*
 * Plays sequences, timelines that hold tweens, callbacks, gaps and other sequences, and checks
 * values at chosen moments. Each test builds a timeline from linear tweens on the fixture's
 * floats, then advances it with Step, so a value equals the fraction of its slot that has passed.
 * The builder calls must come before the first step, because a started sequence takes no more
 * children. Several steps run past an end or across a loop boundary on purpose, to show that
 * nothing due in between is skipped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;

namespace {

class SequenceTest : public Tarnvale::Testing::TweenFixture {
protected:
    // The lambdas hold a reference to target, so it has to outlive the tween; the tests pass
    // fixture members. Start values are read through the getter.
    Tween Linear(float& target, float end, float duration) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, end, duration).SetEase(Ease::Linear);
    }
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    std::vector<std::string> log;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTheChildren) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f))      // 0..1
        .AppendInterval(0.5f)            // 1..1.5
        .Append(Linear(b, 1.0f, 1.0f))   // 1.5..2.5
        .Join(Linear(c, 1.0f, 0.5f))     // 1.5..2
        .InsertCallback(1.25f, [this] { log.push_back("at 1.25"); })
        .AppendCallback([this] { log.push_back("at end"); });
    // Join shares the start of the last appended tween and is shorter, so it adds nothing: 1 + 0.5
    // + 1 = 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Step(0.5f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
    Step(0.75f); // 1.25
    EXPECT_EQ(a, 1.0f);
    // The step lands exactly on 1.25, and a callback at that time is already due.
    EXPECT_EQ(log, std::vector<std::string>{"at 1.25"});
    Step(0.5f); // 1.75
    EXPECT_NEAR(b, 0.25f, 1e-4f);
    EXPECT_NEAR(c, 0.5f, 1e-4f);
    Step(1.0f); // past the end
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"at 1.25", "at end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AChildStartsFromWhereTheEarlierChildLeftTheValue) {
    Sequence s = Tweens::NewSequence();
    // The second tween reads its start when its own turn comes. Had it been read while building,
    // it would run from 0 to 2 and give 1 here.
    s.Append(Linear(a, 4.0f, 1.0f)).Append(Linear(a, 2.0f, 1.0f));
    Step(1.5f);
    EXPECT_NEAR(a, 3.0f, 1e-4f); // halfway from 4 back to 2
}

TEST_F(SequenceTest, ChildDelayAndPrependShiftTheTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f).SetDelay(0.5f)).Prepend(Linear(b, 1.0f, 1.0f));
    // The delay counts as part of the slot: 1 for b, 0.5 of waiting and 1 for a. Prepending pushes
    // a back, so it moves from 1.5 to 2.5 and is halfway at 2.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
    Step(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, SequenceEaseShapesTheWholeTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f));
    s.SetEase(Ease::InQuad);
    Step(1.0f); // timeline at 2 * 0.25 = 0.5
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheChildrenBackwards) {
    int completes = 0;
    Sequence s = Tweens::NewSequence();
    // One pass takes 2 seconds, so the two loops take 4, and completion is reported once for the
    // whole run instead of per loop.
    s.Append(Linear(a, 1.0f, 1.0f)).Append(Linear(b, 1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Step(2.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    Step(0.5f); // backwards: b half way down
    EXPECT_NEAR(b, 0.5f, 1e-4f);
    EXPECT_EQ(a, 1.0f);
    Step(1.0f); // b at 0, a half way down
    EXPECT_EQ(b, 0.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Step(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRewindChildrenAndRepeatCallbacks) {
    int calls = 0;
    int childCompletes = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { ++calls; })
        .Append(Linear(a, 1.0f, 1.0f).OnComplete([&] { ++childCompletes; }))
        .SetLoops(3, LoopType::Restart);
    Step(0.5f);
    EXPECT_EQ(calls, 1);
    Step(1.0f); // 1.5: second loop, half way
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(childCompletes, 1);
    // The jump from 1.5 to 3.5 crosses the end of the second loop and all of the third. The
    // callback and the child's completion that fall inside it must still run, once per loop.
    Step(2.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(childCompletes, 3);
    EXPECT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsChildrenWithoutCompletingThem) {
    bool childCompleted = false;
    bool childKilled = false;
    Tween child = Linear(a, 1.0f, 1.0f).OnComplete([&] { childCompleted = true; }).OnKill([&] { childKilled = true; });
    Sequence s = Tweens::NewSequence();
    s.Append(child);
    child.Kill(); // a nested tween dies with its sequence only
    EXPECT_TRUE(child.IsActive());
    Step(0.5f);
    s.Kill();
    // The extra step would have finished the child, so a value still at 0.5 shows that it stopped.
    // After it, the use counts show both objects returned.
    Step(1.0f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FALSE(childCompleted);
    EXPECT_TRUE(childKilled);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(manager.TweenersInUse(), 0);
    EXPECT_EQ(manager.SequencesInUse(), 0);
}

TEST_F(SequenceTest, AddingToAStartedSequenceIsIgnored) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f));
    Step(0.1f);
    Tween late = Linear(b, 1.0f, 1.0f);
    // The refused tween is not swallowed: the sequence keeps its length of 1, and late remains an
    // independent tween.
    s.Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(late.IsActive()); // still runs on its own
    Step(0.5f);
    EXPECT_NEAR(b, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, KillWithCompleteRunsRemainingCallbacksAndCompletion) {
    std::vector<std::string> seen;
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1.0f, 1.0f)).AppendCallback([&] { seen.push_back("callback"); }).OnComplete([&] { seen.push_back("complete"); });
    Step(0.25f);
    // Completing on kill moves the timeline to its end first, so the pending callback runs before
    // the completion handler.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, NestedSequencesAndLoopingChildrenPlayInsideTheirSlot) {
    int innerCalls = 0;
    Sequence inner = Tweens::NewSequence();
    // Two yoyo loops of 0.5 fill 1 second and leave a back at 0. The inner sequence therefore
    // occupies 1..2 of the outer one, whose length is 1 + 1 + 1 = 3.
    inner.Append(Linear(a, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo)).AppendCallback([&] { ++innerCalls; });
    Sequence outer = Tweens::NewSequence();
    outer.AppendInterval(1.0f).Append(inner).Append(Linear(b, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    Step(1.25f);
    // Outer time 1.25 is inner time 0.25, halfway through the first loop.
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    Step(0.5f); // 1.75: the yoyo loop of the child is on its way back
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_EQ(innerCalls, 0);
    Step(0.5f); // 2.25: inner done, b started
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_NEAR(b, 0.25f, 1e-4f);
    Step(1.0f);
    EXPECT_EQ(b, 1.0f);
    // The inner handle expires together with the outer sequence, and neither remains in use.
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(manager.SequencesInUse(), 0);
}

} // namespace
