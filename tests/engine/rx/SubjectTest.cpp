/*
 * Checks how Subject hands items, errors and completion to its observers, and how AsyncSubject
 * holds back its last value until completion. Many tests change the subject from inside a handler
 * by disposing, subscribing or destroying it, which pins down who still receives the item being
 * sent. The rest cover what happens after the end: late subscribers are told of it, while a
 * disposed subject throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/AsyncSubject.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"

namespace Engine {
namespace {

TEST(Subject, SendsItemsToObserversInSubscriptionOrder) {
    Subject<int> subject;
    std::vector<std::string> seen;
    auto a = subject.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    auto b = subject.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    // From here a is out, so the item 2 reaches b alone.
    a->Dispose();
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Subject, ObserverDisposingItselfInsideOnNextGetsNothingMore) {
    Subject<int> subject;
    std::vector<int> seen;
    // Declared before subscribing because the handler captures it by reference. It is assigned
    // before the first OnNext, so the handler does not call through an empty pointer.
    DisposablePtr self;
    self = subject.Subscribe([&](int v) {
        seen.push_back(v);
        self->Dispose();
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, ObserverDisposingALaterOneInsideOnNextStopsIt) {
    Subject<int> subject;
    std::vector<std::string> seen;
    DisposablePtr second;
    auto first = subject.Subscribe([&](int) {
        seen.push_back("first");
        // The second observer is later in the order and has not yet had this item; disposing it
        // now must keep the item from it.
        second->Dispose();
    });
    second = subject.Subscribe([&](int) { seen.push_back("second"); });
    subject.OnNext(1);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST(Subject, SubscribingInsideOnNextReceivesFromTheNextItem) {
    Subject<int> subject;
    std::vector<std::string> seen;
    DisposablePtr inner;
    auto outer = subject.Subscribe([&](int v) {
        seen.push_back("outer" + std::to_string(v));
        // Subscribes once, during item 1. The new observer misses the item being sent and starts
        // with 2, so there is no inner1 in the list.
        if (!inner)
            inner = subject.Subscribe([&](int w) { seen.push_back("inner" + std::to_string(w)); });
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer1", "outer2", "inner2"}));
}

TEST(Subject, DestroyingTheSubjectFromAHandlerIsSafe) {
    auto subject = std::make_unique<Subject<int>>();
    int calls = 0;
    auto a = subject->Subscribe([&](int) {
        ++calls;
        // Destroys the subject while its OnNext is on the stack. The item in flight still reaches
        // b, which makes calls 2.
        subject.reset();
    });
    auto b = subject->Subscribe([&](int) { ++calls; });
    subject->OnNext(1);
    EXPECT_EQ(calls, 2);
    a->Dispose(); // the list is gone; disposing late does nothing
}

TEST(Subject, UnhandledErrorIsRaisedAgainAtThePublisher) {
    Subject<int> subject;
    auto sub = subject.Subscribe([](int) {});
    // The subscriber has no error handler, so the error is thrown to whoever called OnError.
    EXPECT_THROW(subject.OnError(std::make_exception_ptr(InvalidOperationException("boom"))),
                 InvalidOperationException);
}

TEST(Subject, HandledErrorEndsTheStreamAndLateSubscribersSeeIt) {
    Subject<int> subject;
    std::vector<std::string> seen;
    auto onError = [&](std::exception_ptr) { seen.push_back("error"); };
    auto sub = subject.Subscribe([&](int) { seen.push_back("item"); }, onError);
    subject.OnError(std::make_exception_ptr(InvalidOperationException("boom")));
    // The stream has ended, so this item is ignored without throwing, and the later subscriber
    // receives the stored error in its place.
    subject.OnNext(1);
    auto late = subject.Subscribe([&](int) { seen.push_back("item"); }, onError);
    EXPECT_EQ(seen, (std::vector<std::string>{"error", "error"}));
}

TEST(Subject, CompletionReachesCurrentAndLateSubscribers) {
    Subject<Unit> subject;
    int completions = 0;
    auto sub = subject.Subscribe([](const Unit&) {}, [&] { ++completions; });
    subject.OnCompleted();
    // A second completion is ignored. The total of 2 is one for sub and one for late, which is
    // told of the end as it subscribes.
    subject.OnCompleted();
    auto late = subject.Subscribe([](const Unit&) {}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, UseAfterDisposeThrows) {
    Subject<int> subject;
    int calls = 0;
    auto sub = subject.Subscribe([&](int) { ++calls; });
    subject.Dispose();
    // Unlike a completed subject, which ignores further items, a disposed one refuses both sending
    // and subscribing.
    EXPECT_THROW(subject.OnNext(1), ObjectDisposedException);
    EXPECT_THROW(subject.Subscribe([](int) {}), ObjectDisposedException);
    EXPECT_EQ(calls, 0);
}

TEST(AsyncSubject, HandsTheLastValueToCurrentAndLateSubscribersOnCompletion) {
    AsyncSubject<int> subject;
    std::vector<std::string> seen;
    auto record = [&](const char* who) {
        // who is captured by value because it is a parameter that is gone when the handlers run;
        // seen belongs to the test and is taken by reference.
        return subject.Subscribe([&, who](int v) { seen.push_back(std::string(who) + std::to_string(v)); },
                                 [&, who] { seen.push_back(std::string(who) + "done"); });
    };
    auto early = record("early");
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_TRUE(seen.empty());
    subject.OnCompleted();
    // Arrives after completion and must not replace the 2 kept as the last value, so the late
    // observer also gets late2.
    subject.OnNext(3);
    auto late = record("late");
    EXPECT_EQ(seen, (std::vector<std::string>{"early2", "earlydone", "late2", "latedone"}));
}

TEST(AsyncSubject, CompletesWithoutAValueWhenNoneWasSent) {
    AsyncSubject<int> subject;
    int items = 0, completions = 0;
    // No item came before the end, so a subscriber gets completion alone and no default value.
    subject.OnCompleted();
    auto sub = subject.Subscribe([&](int) { ++items; }, [&] { ++completions; });
    EXPECT_EQ(items, 0);
    EXPECT_EQ(completions, 1);
}

TEST(AsyncSubject, ErrorReachesLateSubscribers) {
    AsyncSubject<int> subject;
    subject.OnNext(1);
    subject.OnError(std::make_exception_ptr(InvalidOperationException("boom")));
    // OnError had no observers and did not throw. The kept error meets a subscriber without an
    // error handler here, so Subscribe itself throws it.
    EXPECT_THROW(subject.Subscribe([](int) {}), InvalidOperationException);
}

} // namespace
} // namespace Engine
