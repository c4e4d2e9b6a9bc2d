/*
 * Steps a PlayerLoop by hand and checks when the frame-driven streams, EveryUpdate and Delay,
 * deliver. FrameFixture advances the loop in frames of 0.1 s and the handlers collect what arrives
 * in seen. Stamp puts the loop's frame number in front, so "3:1" means value 1 in frame 3.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/PlayerLoop.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/EveryUpdate.h"
#include "engine/rx/Subject.h"

namespace Engine {
namespace {

constexpr float kFrame = 0.1f;

struct FrameFixture : testing::Test {
    PlayerLoop loop;
    // Declared after the loop: frame subscriptions end before the loop goes.
    CompositeDisposable bag;
    std::vector<std::string> seen;

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop.Step(kFrame);
    }
    std::string Stamp(const std::string& what) const { return std::to_string(loop.FrameCount()) + ":" + what; }
};

TEST_F(FrameFixture, EveryUpdateCountsFramesFromTheNextOne) {
    auto sub = AddTo(EveryUpdate(&loop).Subscribe([&](std::int64_t n) { seen.push_back(Stamp(std::to_string(n))); }), bag);
    EXPECT_TRUE(seen.empty());
    Frames(3);
    // The stream counts from 0 at the first frame after subscribing, when the loop's FrameCount is
    // already 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0", "2:1", "3:2"}));
    sub->Dispose();
    Frames(2);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(FrameFixture, EveryUpdateSubscriptionMayEndItselfFromItsHandler) {
    // Declared on its own so that the handler can refer to it; it is assigned before the first
    // frame runs.
    DisposablePtr sub;
    sub = EveryUpdate(&loop).Subscribe([&](std::int64_t n) {
        seen.push_back(std::to_string(n));
        if (n == 1)
            sub->Dispose();
    });
    Frames(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1"}));
}

TEST_F(FrameFixture, EveryUpdateKeepsRunningWhenTheHandleIsDropped) {
    int count = 0;
    auto subscription = EveryUpdate(&loop).First([](std::int64_t n) { return n == 2; }).Subscribe(
        [&](std::int64_t) { ++count; }, [&] { seen.push_back("done"); });
    // Releasing the handle is not the same as Dispose: the stream runs on until First finds n == 2
    // in the third frame and completes.
    subscription.reset();
    Frames(4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"done"});
}

TEST_F(FrameFixture, EveryUpdateWithoutALoopThrows) {
    // The current loop is shared state, so the previous one is put back at the end for the tests
    // that follow.
    PlayerLoop* previous = PlayerLoop::SetCurrent(nullptr);
    EXPECT_THROW(EveryUpdate().Subscribe([](std::int64_t) {}), InvalidOperationException);
    PlayerLoop::SetCurrent(previous);
}

TEST_F(FrameFixture, DelayPassesItemsAndTheCompletionLaterInGameTime) {
    Subject<int> source;
    auto sub = AddTo(source.AsObservable().Delay(0.25, &loop).Subscribe(
        [&](int v) { seen.push_back(Stamp(std::to_string(v))); }, [&] { seen.push_back(Stamp("done")); }), bag);
    source.OnNext(1); // at t=0: due at 0.25, the third frame (t=0.3)
    Frames(1);
    source.OnNext(2); // at t=0.1: due at 0.35, the fourth frame
    // Completion waits like an item: sent at t=0.1, it arrives in the fourth frame, after item 2.
    source.OnCompleted();
    Frames(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"3:1", "4:2", "4:done"}));
}

TEST_F(FrameFixture, DelayStandsStillAtTimeScaleZero) {
    Subject<int> source;
    auto sub = AddTo(source.AsObservable().Delay(0.1, &loop).Subscribe([&](int v) { seen.push_back(std::to_string(v)); }), bag);
    // Delay measures scaled time. Three frames at scale 0 add nothing, then one frame at scale 1
    // adds the 0.1 s the item was waiting for.
    loop.SetTimeScale(0);
    source.OnNext(1);
    Frames(3);
    EXPECT_TRUE(seen.empty());
    loop.SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"1"});
}

TEST_F(FrameFixture, DelayPassesAnErrorAtOnceAndDropsWaitingItems) {
    Subject<int> source;
    auto sub = AddTo(source.AsObservable().Delay(0.1, &loop).Subscribe([&](int v) { seen.push_back(std::to_string(v)); },
                                                                  [&](std::exception_ptr) { seen.push_back("error"); }), bag);
    source.OnNext(1);
    // The error overtakes item 1, which was not yet due and now never arrives.
    source.OnError(std::make_exception_ptr(InvalidOperationException("boom")));
    Frames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"error"});
}

TEST_F(FrameFixture, DisposingADelayDropsWaitingItemsAndLeavesTheLoop) {
    Subject<int> source;
    auto sub = AddTo(source.AsObservable().Delay(0.1, &loop).Subscribe([&](int v) { seen.push_back(std::to_string(v)); }), bag);
    source.OnNext(1);
    sub->Dispose();
    Frames(3);
    EXPECT_TRUE(seen.empty());
    // Disposing the delayed subscription also takes its observer off the source.
    EXPECT_FALSE(source.HasObservers());
}

TEST_F(FrameFixture, DelayedItemsArriveAfterTheSourceIsGone) {
    auto source = std::make_unique<Subject<int>>();
    auto sub = AddTo(source->AsObservable().Delay(0.1, &loop).Subscribe([&](int v) { seen.push_back(std::to_string(v)); }), bag);
    source->OnNext(5);
    // Once sent, the waiting item no longer needs the subject: the delay still delivers it when
    // the loop's time reaches 0.1 s.
    source.reset();
    Frames(2);
    EXPECT_EQ(seen, std::vector<std::string>{"5"});
}

} // namespace
} // namespace Engine
