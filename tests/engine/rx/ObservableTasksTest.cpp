/*
 * Pins how FirstAsync and FirstOrNoneAsync turn a stream into a task that ends on the first item,
 * an empty end, an error or a cancelled token. The tests drive the streams by hand and read the
 * task straight after the call that should end it, with no frame ticking in between. Several also
 * ask HasObservers, because a finished task must not leave its subscription behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace Engine {
namespace {

TEST(FirstAsync, EndsWithTheFirstItemAndDetaches) {
    Subject<int> source;
    auto task = FirstAsync(source.AsObservable());
    EXPECT_FALSE(task.IsCompleted());
    source.OnNext(4);
    // The task has already ended with 4, so this item must not replace its result.
    source.OnNext(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 4);
    EXPECT_FALSE(source.HasObservers());
}

TEST(FirstAsync, ReplayedValueEndsTheTaskAtOnce) {
    ReactiveProperty<std::string> property("ready");
    auto task = FirstAsync(property.AsObservable());
    // The property replays its value during the subscription, so the task is complete before
    // FirstAsync returns, and it must detach even then.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "ready");
    EXPECT_FALSE(property.HasObservers());
}

TEST(FirstAsync, EmptyStreamFailsAndFirstOrNoneGivesNone) {
    Subject<int> source;
    auto first = FirstAsync(source.AsObservable());
    auto none = FirstOrNoneAsync(source.AsObservable());
    source.OnCompleted();
    EXPECT_THROW(first.GetResult(), InvalidOperationException);
    // The same empty end is an ordinary result here, where FirstAsync reports it as an exception.
    EXPECT_EQ(none.GetResult(), std::nullopt);
}

TEST(FirstAsync, StreamErrorFailsTheTask) {
    Subject<int> source;
    auto task = FirstAsync(source.AsObservable());
    source.OnError(std::make_exception_ptr(ArgumentException("bad stream")));
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), ArgumentException);
}

TEST(FirstAsync, CancellationEndsTheTaskAndTheSubscription) {
    Subject<int> source;
    CancellationTokenSource cts;
    auto task = FirstAsync(source.AsObservable(), cts.Token());
    cts.Cancel();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(source.HasObservers());
    cts.Dispose();
}

TEST(FirstAsync, AlreadyCancelledTokenNeverSubscribes) {
    Subject<int> source;
    CancellationTokenSource cts;
    cts.Cancel();
    auto task = FirstAsync(source.AsObservable(), cts.Token());
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(source.HasObservers());
    cts.Dispose();
}

} // namespace
} // namespace Engine
