/*
 * Checks that rx subscriptions let go of their handlers, by counting the live Counted objects
 * owned by a handler or a coroutine frame. Four tests end a stream in different ways (dispose,
 * completion, destruction of the source, a finished task) and expect Counted::alive to fall back
 * to zero. The last test copies a subject, a property and a bag that hold subscriptions and checks
 * that the copies start with none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/PlayerLoop.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "tests/support/Counted.h"

namespace Engine {
namespace {

using Tarnvale::Testing::Counted;

/// A handler that owns a Counted, so the count shows whether the stream still holds the handler.
auto CountedHandler() {
    return [counted = std::make_shared<Counted>()](int) { (void)counted; };
}

struct LifetimeFixture : testing::Test {
    // The count is static and outlives a test, so it is reset first; the tests compare it with
    // exact numbers.
    void SetUp() override { Counted::Reset(); }
};

TEST_F(LifetimeFixture, DisposingASubscriptionReleasesItsHandlerThroughAChain) {
    Subject<int> subject;
    auto sub = subject.AsObservable().Where([](int) { return true; }).Pairwise().Select([](const Pair<int>& p) {
        return p.Current;
    }).Subscribe(CountedHandler());
    EXPECT_EQ(Counted::alive, 1);
    sub->Dispose();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LifetimeFixture, EndingAStreamReleasesHandlersWhoseHandlesWereDropped) {
    Subject<int> subject;
    (void)subject.AsObservable().Merge(subject.AsObservable()).Subscribe(CountedHandler());
    (void)subject.AsObservable().First().Subscribe(CountedHandler(), [](std::exception_ptr) {});
    // Both handles were discarded, so a count of 2 shows that the streams keep the handlers alive.
    // Merge listens to the subject twice but still holds one handler.
    EXPECT_EQ(Counted::alive, 2);
    subject.OnCompleted();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LifetimeFixture, DestroyingTheSourceReleasesItsHandlers) {
    {
        ReactiveProperty<int> property(1);
        (void)property.AsObservable().Skip(1).Subscribe(CountedHandler());
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(LifetimeFixture, FirstValueTaskFreesItsSubscriptionWhenItEnds) {
    Subject<int> subject;
    {
        auto task = [](Observable<int> source) -> Task<int> {
            // Lives in the coroutine frame, so it shows when the frame goes: 1 while the task
            // exists, 0 after it leaves its scope.
            Counted frameMarker;
            co_return co_await FirstAsync(source);
        }(subject.AsObservable());
        EXPECT_EQ(Counted::alive, 1);
        subject.OnNext(3);
        EXPECT_EQ(task.GetResult(), 3);
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(LifetimeFixture, CopiesStartFreshSoACopiedComponentSharesNoSubscriptions) {
    Subject<int> subject;
    ReactiveProperty<int> property(5);
    CompositeDisposable bag;
    int calls = 0;
    bag.Add(subject.Subscribe([&](int) { ++calls; }));
    bag.Add(property.Subscribe([&](int) { ++calls; }));
    // The property replayed 5 on subscribing and made calls 1; starting again from 0 leaves just
    // what the copies might send.
    calls = 0;

    Subject<int> subjectCopy(subject);
    ReactiveProperty<int> propertyCopy(property);
    CompositeDisposable bagCopy(bag);
    subjectCopy.OnNext(1);
    propertyCopy.SetValue(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(propertyCopy.Value(), 6);
    EXPECT_EQ(property.Value(), 5);
    EXPECT_EQ(bagCopy.Count(), 0u);
    EXPECT_EQ(bag.Count(), 2u);
}

} // namespace
} // namespace Engine
