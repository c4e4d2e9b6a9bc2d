/*
 * Drives the stream helpers by hand: values, errors and completions are pushed through subjects,
 * and the tests look at what reaches subscribers and tasks. Asynchronous runs get past their frame
 * delays while a LoopStepper steps the loop, so a test can place an item before, during or after a
 * run. The AnyAsync and LatestSumNonAlloc tests step no loop, because their outcomes must settle
 * inside the call that publishes the deciding event. Results are mostly collected in vectors, so
 * one comparison checks values, order and count together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/AsyncSubject.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/core/async/AsyncSubjectExtension.h"
#include "game/core/async/ObservableAsyncExtension.h"
#include "game/core/async/ObservablesEnumerableExtension.h"
#include "game/core/async/ReactiveAsyncSubscribeExtensions.h"
#include "game/core/async/SubjectExtension.h"
#include "tests/support/LoopStepper.h"

using Engine::Observable;
using Engine::Subject;
using Engine::Task;
using Engine::TaskStatus;
using Engine::Unit;
using namespace Tarnvale::Utils;

namespace {

/// Replaces the unobserved-failure handler for one test and records what reaches it.
class UnobservedFailures {
public:
    // The installed handler captures `this`, so the object must stay at one address, uncopied,
    // until its destructor puts the earlier handler back.
    UnobservedFailures() {
        _previous = Engine::SetUnobservedFailureHandler([this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                // Only exceptions derived from std::exception are recorded, so runs that are meant
                // to fail should throw such a type.
                messages.push_back(error.what());
            }
        });
    }
    ~UnobservedFailures() { Engine::SetUnobservedFailureHandler(_previous); }

    std::vector<std::string> messages;

private:
    // The handler found at construction. Restoring it keeps a handler that points to a dead object
    // from staying installed for later tests.
    Engine::UnobservedFailureHandler _previous;
};

} // namespace

TEST(SubjectExtension, OnNextRaisesOnePayloadFreeEvent) {
    Subject<Unit> clicked;
    int clicks = 0;
    auto subscription = clicked.Subscribe([&](const Unit&) { ++clicks; });
    // The helper supplies the Unit itself, so the caller passes nothing but the subject.
    SubjectExtension::OnNext(clicked);
    EXPECT_EQ(clicks, 1);
    subscription->Dispose();
}

TEST(AsyncSubjectExtension, CurrentAndLateSubscribersGetTheValueOnceThenTheCompletion) {
    Engine::AsyncSubject<int> result;
    std::vector<std::string> early;
    std::vector<std::string> late;
    auto first = result.Subscribe([&](const int& v) { early.push_back(std::to_string(v)); },
                                  [&] { early.push_back("done"); });
    // One call both sets the value and ends the subject. The early subscriber gets "7" and "done"
    // during this call.
    AsyncSubjectExtension::OnNextAndComplete(result, 7);
    // Nothing is published after this point, so both entries of `late` must arrive while Subscribe
    // is running.
    auto second = result.Subscribe([&](const int& v) { late.push_back(std::to_string(v)); },
                                   [&] { late.push_back("done"); });
    EXPECT_EQ(early, (std::vector<std::string>{"7", "done"}));
    EXPECT_EQ(late, early);
}

// ---- SubscribeAsync ----

class SubscribeAsyncTest : public testing::Test {
protected:
    Tarnvale::Testing::LoopStepper _loop;
    Subject<int> _items;
    // Runs write here before and after their wait, so the order of the entries shows whether runs
    // overlapped.
    std::vector<std::string> _journal;

    /// A run that takes `frames` frames, writing its start and end.
    ReactiveAsyncSubscribeExtensions::AsyncAction<int> SlowRun(int frames) {
        // The lambda is a coroutine that reads `this` from its closure again after the wait, so
        // the closure must live until the run ends. The item is passed by value and is therefore
        // kept in the coroutine's own frame.
        return [this, frames](int item) -> Task<> {
            _journal.push_back("start " + std::to_string(item));
            co_await Engine::DelayFrame(frames);
            _journal.push_back("end " + std::to_string(item));
        };
    }
};

TEST_F(SubscribeAsyncTest, ItemsArrivingDuringARunStartRunsSideBySide) {
    auto subscription = ReactiveAsyncSubscribeExtensions::SubscribeAsync(_items.AsObservable(), SlowRun(3));
    _items.OnNext(1);
    _loop.Step();
    // Run 1 is still waiting when this item arrives. "start 2" is expected before another step is
    // taken, so a run's first part executes inside OnNext instead of queuing behind run 1.
    _items.OnNext(2);
    EXPECT_EQ(_journal, (std::vector<std::string>{"start 1", "start 2"}));
    // Run 1 had used one of its three frames when run 2 began, so it ends first, and five more
    // steps outlast both.
    _loop.Step(5);
    EXPECT_EQ(_journal, (std::vector<std::string>{"start 1", "start 2", "end 1", "end 2"}));
    subscription->Dispose();
}

TEST_F(SubscribeAsyncTest, DisposingStopsNewItemsWhileStartedRunsFinish) {
    auto subscription = ReactiveAsyncSubscribeExtensions::SubscribeAsync(_items.AsObservable(), SlowRun(2));
    _items.OnNext(1);
    // Run 1 is in the middle of its wait here. Disposing cuts the link to the source but does not
    // cancel the run, so "end 1" still appears while item 2 leaves no "start 2".
    subscription->Dispose();
    _items.OnNext(2);
    _loop.Step(4);
    EXPECT_EQ(_journal, (std::vector<std::string>{"start 1", "end 1"}));
}

TEST_F(SubscribeAsyncTest, ARunOutlivesTheSubscriptionThatHoldsItsCaptures) {
    auto text = std::make_shared<std::string>("kept");
    auto subscription = ReactiveAsyncSubscribeExtensions::SubscribeAsync<int>(
        _items.AsObservable(), [this, text](int) -> Task<> {
            co_await Engine::DelayFrame(2);
            _journal.push_back(*text); // reads the lambda's capture after the subscription is gone
        });
    _items.OnNext(1);
    subscription->Dispose();
    subscription.reset();
    // The test gives up its own reference, leaving the captured copy as the string's owner. The
    // text can be read after the wait only if the started run keeps the lambda alive by itself.
    text.reset();
    _loop.Step(3);
    EXPECT_EQ(_journal, (std::vector<std::string>{"kept"}));
}

TEST_F(SubscribeAsyncTest, AFailingRunGoesToTheUnobservedHandlerAndTheSubscriptionGoesOn) {
    UnobservedFailures failures;
    int runs = 0;
    auto subscription = ReactiveAsyncSubscribeExtensions::SubscribeAsync<int>(
        _items.AsObservable(), [&](int item) -> Task<> {
            ++runs;
            // Waiting first makes the failure arise in a later loop step, when no OnNext call is
            // left on the stack to receive it.
            co_await Engine::DelayFrame(1);
            if (item == 1)
                throw std::runtime_error("run 1 failed");
        });
    _items.OnNext(1);
    _loop.Step(2);
    // The first run has already failed by now. A second run can start only if that failure did not
    // end the subscription, which is why `runs` must reach 2.
    _items.OnNext(2);
    _loop.Step(2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"run 1 failed"});
    subscription->Dispose();
}

TEST_F(SubscribeAsyncTest, AnErrorOfTheSourceIsRaisedWhereItIsPublished) {
    auto subscription = ReactiveAsyncSubscribeExtensions::SubscribeAsync(_items.AsObservable(), SlowRun(1));
    // The subscription was given no error callback, so the source's error comes back out of
    // OnError to the publisher. It does not go to the unobserved-failure handler, which is for
    // failing runs.
    EXPECT_THROW(_items.OnError(std::make_exception_ptr(std::runtime_error("source failed"))), std::runtime_error);
}

// ---- AnyAsync ----

namespace {

// The steps a row can play. The two item kinds differ in parity: Item publishes 2 and OddItem
// publishes 3.
enum class Event { Item, OddItem, Complete, Fail, Cancel };

struct AnyCase {
    // Becomes part of the generated test name, so it must be unique among the rows and contain no
    // spaces or hyphens.
    std::string name;
    bool withPredicate; // only odd items count
    // Played in order. Some rows go on after the deciding event to show that a later one does not
    // change the outcome: in "first_item" the failure after the item still leaves true.
    std::vector<Event> events;
    TaskStatus status;
    // Compared only when the status is Succeeded; in the failing and cancelled rows the value has
    // no effect.
    bool result;
};

class AnyAsyncCases : public testing::TestWithParam<AnyCase> {};

} // namespace

TEST_P(AnyAsyncCases, EndsWithTheFirstOutcome) {
    Subject<int> items;
    Engine::CancellationTokenSource cts;
    const auto& row = GetParam();
    // The task is created before the events are played, so that it is already subscribed when the
    // first one is published. With the predicate, 2 % 2 is 0 and the item is skipped, while 3 % 2
    // is 1 and it ends the wait with true.
    Task<bool> any = row.withPredicate
                         ? ObservableAsyncExtension::AnyAsync(items.AsObservable(), [](int v) { return v % 2 == 1; },
                                                              cts.Token())
                         : ObservableAsyncExtension::AnyAsync(items.AsObservable(), cts.Token());
    for (Event event : row.events) {
        switch (event) {
        case Event::Item:
            items.OnNext(2);
            break;
        case Event::OddItem:
            items.OnNext(3);
            break;
        case Event::Complete:
            items.OnCompleted();
            break;
        case Event::Fail:
            items.OnError(std::make_exception_ptr(std::runtime_error("stream failed")));
            break;
        case Event::Cancel:
            cts.Cancel();
            break;
        }
    }
    // No loop is stepped in this test, so the task must have completed during the event calls. The
    // assertion stops the test before GetResult is called on an unfinished task.
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Status(), row.status);
    if (row.status == TaskStatus::Succeeded)
        EXPECT_EQ(any.GetResult(), row.result);
    else if (row.status == TaskStatus::Faulted)
        EXPECT_THROW(any.GetResult(), std::runtime_error);
    else
        EXPECT_THROW(any.GetResult(), Engine::OperationCanceledException);
    // The first item ended the subscription: the stream has no observer left.
    EXPECT_FALSE(items.HasObservers());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AnyAsyncCases,
    testing::Values(AnyCase{"first_item", false, {Event::Item, Event::Fail}, TaskStatus::Succeeded, true},
                    AnyCase{"completes_empty", false, {Event::Complete}, TaskStatus::Succeeded, false},
                    AnyCase{"fails_first", false, {Event::Fail, Event::Item}, TaskStatus::Faulted, false},
                    AnyCase{"cancelled_first", false, {Event::Cancel, Event::Item}, TaskStatus::Canceled, false},
                    AnyCase{"predicate_skips_then_matches", true, {Event::Item, Event::OddItem},
                            TaskStatus::Succeeded, true},
                    AnyCase{"predicate_never_matches", true, {Event::Item, Event::Item, Event::Complete},
                            TaskStatus::Succeeded, false},
                    AnyCase{"predicate_cancelled", true, {Event::Item, Event::Cancel}, TaskStatus::Canceled, false}),
    [](const auto& info) { return info.param.name; });

TEST(AnyAsync, AlreadyCancelledTokenCancelsWithoutSubscribing) {
    Subject<int> items;
    Engine::CancellationTokenSource cts;
    // Cancelling before the call means the token is checked ahead of subscribing, so the subject
    // never gains an observer.
    cts.Cancel();
    Task<bool> any = ObservableAsyncExtension::AnyAsync(items.AsObservable(), cts.Token());
    EXPECT_EQ(any.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(items.HasObservers());
}

TEST(AnyAsync, AReplayingSourceAnswersAtOnce) {
    // A reactive property hands its current value to a new subscriber, so the 4 completes the task
    // before AnyAsync returns.
    Engine::ReactiveProperty<int> value(4);
    Task<bool> any = ObservableAsyncExtension::AnyAsync(value.AsObservable());
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_TRUE(any.GetResult());
}

// ---- LatestSumNonAlloc ----

TEST(LatestSumNonAlloc, WaitsForEveryStreamThenSumsTheLatestValues) {
    Subject<int> a, b, c;
    std::vector<int> sums;
    auto subscription = ObservablesEnumerableExtension::LatestSumNonAlloc(
                            {a.AsObservable(), b.AsObservable(), c.AsObservable()})
                            .Subscribe([&](const int& sum) { sums.push_back(sum); });
    a.OnNext(1);
    b.OnNext(10);
    a.OnNext(2);
    // a and b have values but c has none, so no sum is due yet. The later 2 has replaced a's 1, so
    // c's 100 gives 2 + 10 + 100 = 112, and b's 20 then gives 2 + 20 + 100 = 122.
    EXPECT_TRUE(sums.empty());
    c.OnNext(100);
    b.OnNext(20);
    EXPECT_EQ(sums, (std::vector<int>{112, 122}));
    subscription->Dispose();
    // Would give 5 + 20 + 100 = 125 if the subscription were still alive.
    a.OnNext(5);
    EXPECT_EQ(sums.size(), 2u);
}

namespace {

struct IntSumCase {
    std::string name;
    std::vector<int> values;
    int sum;
};

class LatestIntSum : public testing::TestWithParam<IntSumCase> {};

} // namespace

TEST_P(LatestIntSum, AddsInListOrderWithWrapAround) {
    // Holding the properties by pointer keeps each at a fixed address while the vector grows.
    std::vector<std::unique_ptr<Engine::ReactiveProperty<int>>> props;
    std::vector<Observable<int>> streams;
    for (int v : GetParam().values) {
        props.push_back(std::make_unique<Engine::ReactiveProperty<int>>(v));
        streams.push_back(props.back()->AsObservable());
    }
    // An optional tells "no sum arrived" apart from a sum of 0.
    std::optional<int> last;
    auto subscription = ObservablesEnumerableExtension::LatestSumNonAlloc(streams).Subscribe(
        [&](const int& sum) { last = sum; });
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, GetParam().sum);
    subscription->Dispose();
}

// INT_MAX + 1 must come out as INT_MIN and INT_MIN - 1 as INT_MAX. Plain signed addition leaves
// overflow undefined in C++, so the summing has to wrap explicitly.
INSTANTIATE_TEST_SUITE_P(Rows, LatestIntSum,
                         testing::Values(IntSumCase{"plain", {1, 2, 3}, 6}, IntSumCase{"negative", {5, -7}, -2},
                                         IntSumCase{"wraps_past_max", {INT_MAX, 1}, INT_MIN},
                                         IntSumCase{"wraps_past_min", {INT_MIN, -1}, INT_MAX}),
                         [](const auto& info) { return info.param.name; });

TEST(LatestSumNonAlloc, SumsFloats) {
    Engine::ReactiveProperty<float> a(0.5f);
    Subject<float> b;
    std::vector<float> sums;
    auto subscription = ObservablesEnumerableExtension::LatestSumNonAlloc({a.AsObservable(), b.AsObservable()})
                            .Subscribe([&](const float& sum) { sums.push_back(sum); });
    // Only a has a value before this, so the first sum is 0.5 + 0.25 = 0.75, and a's new value
    // gives 1.5 + 0.25 = 1.75. These numbers are exact in binary, which makes the equality check
    // sound.
    b.OnNext(0.25f);
    a.SetValue(1.5f);
    EXPECT_EQ(sums, (std::vector<float>{0.75f, 1.75f}));
    subscription->Dispose();
}

TEST(LatestSumNonAlloc, FailsWithTheFirstErrorAndCompletesWhenAllComplete) {
    Subject<int> a, b;
    std::vector<std::string> journal;
    auto subscription = ObservablesEnumerableExtension::LatestSumNonAlloc({a.AsObservable(), b.AsObservable()})
                            .Subscribe([&](const int& sum) { journal.push_back(std::to_string(sum)); },
                                       [&](std::exception_ptr) { journal.push_back("error"); },
                                       [&] { journal.push_back("done"); });
    a.OnNext(1);
    b.OnNext(2);
    // A completed stream keeps its last value in the sum, so b's 3 gives 1 + 3 = 4. The combined
    // stream ends only when b completes too.
    a.OnCompleted();
    b.OnNext(3);
    b.OnCompleted();
    EXPECT_EQ(journal, (std::vector<std::string>{"3", "4", "done"}));

    Subject<int> c, d;
    journal.clear();
    auto failing = ObservablesEnumerableExtension::LatestSumNonAlloc({c.AsObservable(), d.AsObservable()})
                       .Subscribe([&](const int& sum) { journal.push_back(std::to_string(sum)); },
                                  [&](std::exception_ptr) { journal.push_back("error"); }, [&] {});
    // One failing stream ends the combination, although d has not delivered a value yet. The
    // subscription to d is dropped as well, so its 1 goes nowhere.
    c.OnError(std::make_exception_ptr(std::runtime_error("boom")));
    d.OnNext(1);
    EXPECT_EQ(journal, std::vector<std::string>{"error"});
    EXPECT_FALSE(d.HasObservers());
    (void)subscription;
    (void)failing;
}

TEST(LatestSumNonAlloc, AnEmptyListCompletesAtOnce) {
    bool completed = false;
    // With no streams there is no value to wait for, so completion arrives during Subscribe and a
    // sum counts as a failure.
    auto subscription = ObservablesEnumerableExtension::LatestSumNonAlloc(std::vector<Observable<int>>{})
                            .Subscribe([](const int&) { FAIL(); }, [&] { completed = true; });
    EXPECT_TRUE(completed);
}
