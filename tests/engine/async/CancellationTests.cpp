/*
 * Pins down how a cancellation source, its tokens and their callback registrations behave
 * together. A source hands out tokens; a callback registered through a token runs inside the
 * source's Cancel call, or at once if the source was already cancelled. The tests work on local
 * sources and record what ran in flags, counters or order vectors captured by reference. Besides
 * the plain path they cover callbacks that change the source or the registrations while Cancel is
 * running, disposal before and after a cancel, and linked sources that follow two parents. No
 * player loop is involved, so results can be checked right after the call.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"

using namespace Engine;

struct NoSourceCase {
    // Becomes the suffix of the test name, so it must be unique in its suite and hold only
    // letters, digits and underscores.
    std::string name;
    // A function rather than a ready token, so the token is built inside the running test and an
    // EXPECT failing in the lambda is charged to that test.
    std::function<CancellationToken()> make;
};

class NoSourceTokenTest : public testing::TestWithParam<NoSourceCase> {};

// Tokens without a source never cancel and register nothing; a moved-from token is one of them, even
// when its source was cancelled (awaiters read its flag without a null test).
TEST_P(NoSourceTokenTest, IsNeverCancelled) {
    CancellationToken none = GetParam().make();
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    bool ran = false;
    // Register must hand back a registration even when there is no source to hold it, and
    // disposing of that registration must be harmless.
    none.Register([&] { ran = true; }).Dispose();
    EXPECT_FALSE(ran);
    EXPECT_EQ(none, CancellationToken::None());
}

INSTANTIATE_TEST_SUITE_P(Cancellation, NoSourceTokenTest,
                         testing::Values(NoSourceCase{"default", [] { return CancellationToken(); }},
                                         NoSourceCase{"none", [] { return CancellationToken::None(); }},
                                         NoSourceCase{"moved_from_a_cancelled_one",
                                                      [] {
                                                          CancellationTokenSource cts;
                                                          cts.Cancel();
                                                          CancellationToken token = cts.Token();
                                                          // Takes the state out of token. The check on taken
                                                          // proves the cancelled state went with it, so the
                                                          // false flag seen later on token comes from the move
                                                          // and not from a cancel that failed.
                                                          CancellationToken taken = std::move(token);
                                                          EXPECT_TRUE(taken.IsCancellationRequested());
                                                          return token;
                                                      }}),
                         [](const auto& info) { return info.param.name; });

TEST(Cancellation, CancelRunsCallbacksInsideTheCallInRegistrationOrder) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    std::vector<int> order;
    // The returned registration is dropped on purpose: letting it go does not unregister the
    // callback, only Dispose does.
    token.Register([&] { order.push_back(1); });
    token.Register([&] { order.push_back(2); });
    token.Register([&] { order.push_back(3); });
    cts.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    // Polling code sees the same cancel as an exception, and its type matters because a task that
    // ends with it counts as canceled, not faulted.
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
}

// A runner replaces the source it cancels from one of that source's own callbacks: the rest still
// run, and nothing of the freed source is read (the sanitizer run caught the read).
TEST(Cancellation, ASourceDestroyedByItsOwnCallbackFinishesItsCancel) {
    auto source = std::make_unique<CancellationTokenSource>();
    std::vector<int> order;
    // Captures the owning pointer by reference, so the callback can free the very source whose
    // Cancel is still on the stack. After the reset the lambda touches nothing more.
    source->Token().Register([&] {
        order.push_back(1);
        source->Dispose();
        source.reset();
    });
    source->Token().Register([&] { order.push_back(2); });
    source->Cancel();
    // The 2 shows that callbacks still waiting outlive both the Dispose and the destruction made
    // by the first one.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(source, nullptr);
}

TEST(Cancellation, CancellingTwiceRunsCallbacksOnce) {
    CancellationTokenSource cts;
    int runs = 0;
    cts.Token().Register([&] { ++runs; });
    cts.Cancel();
    cts.Cancel();
    EXPECT_EQ(runs, 1);
}

TEST(Cancellation, RegisteringOnACancelledTokenRunsAtOnce) {
    CancellationTokenSource cts;
    cts.Cancel();
    bool ran = false;
    cts.Token().Register([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Cancellation, DisposedRegistrationDoesNotRun) {
    CancellationTokenSource cts;
    bool first = false, second = false;
    auto registration = cts.Token().Register([&] { first = true; });
    cts.Token().Register([&] { second = true; });
    registration.Dispose();
    // A second Dispose on the same registration is a no-op and must not remove its neighbour,
    // which is why second is still expected to run.
    registration.Dispose();
    cts.Cancel();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(Cancellation, CallbackDisposingALaterRegistrationStopsIt) {
    CancellationTokenSource cts;
    // Declared empty first, so that the earlier callback can capture it before the registration it
    // will dispose of exists.
    CancellationTokenRegistration later;
    bool laterRan = false;
    cts.Token().Register([&] { later.Dispose(); });
    later = cts.Token().Register([&] { laterRan = true; });
    // The second callback is already due when the first one disposes of it, so Cancel has to
    // notice removals made while it is working through the callbacks.
    cts.Cancel();
    EXPECT_FALSE(laterRan);
}

// With two callbacks throwing, Cancel keeps the first error, runs the rest and rethrows at the
// end: the order is 1, 2, 3, 4 and the caught text is "first", while "second" is dropped.
TEST(Cancellation, ThrowingCallbackLetsTheOthersRunThenPropagates) {
    CancellationTokenSource cts;
    std::vector<int> order;
    cts.Token().Register([&] { order.push_back(1); });
    cts.Token().Register([&] {
        order.push_back(2);
        throw std::runtime_error("first");
    });
    cts.Token().Register([&] {
        order.push_back(3);
        throw std::runtime_error("second");
    });
    cts.Token().Register([&] { order.push_back(4); });
    try {
        cts.Cancel();
        // FAIL returns from the test at once, so the order check below runs only when Cancel did
        // throw.
        FAIL() << "Cancel should rethrow the callback's error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // The source counts as cancelled even though Cancel left by an exception.
    EXPECT_TRUE(cts.IsCancellationRequested());
}

TEST(Cancellation, CancelOnADisposedSourceThrowsObjectDisposed) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    cts.Dispose();
    // Disposing twice is allowed; using Cancel or Token afterwards is what throws.
    cts.Dispose();
    EXPECT_TRUE(cts.IsDisposed());
    EXPECT_THROW(cts.Cancel(), ObjectDisposedException);
    EXPECT_THROW((void)cts.Token(), ObjectDisposedException);
    // A token may outlive the disposal of its source. It then answers instead of throwing, and
    // since no cancel can come any more, CanBeCanceled turns false.
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(token.CanBeCanceled());
}

TEST(Cancellation, DisposeDropsCallbacksThatCanNoLongerRun) {
    CancellationTokenSource cts;
    bool ran = false;
    auto token = cts.Token();
    token.Register([&] { ran = true; });
    cts.Dispose();
    // Registering after the disposal is quietly ignored: it neither throws nor runs the callback.
    token.Register([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(Cancellation, CancelledStateSurvivesDispose) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    cts.Cancel();
    cts.Dispose();
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_TRUE(token.IsCancellationRequested());
    // Unlike a token whose source was disposed uncancelled, this one still reports true, because
    // its cancel has already happened.
    EXPECT_TRUE(token.CanBeCanceled());
}

TEST(Cancellation, MovedSourceKeepsItsTokens) {
    CancellationTokenSource cts;
    auto token = cts.Token();
    CancellationTokenSource moved = std::move(cts);
    // The token was taken before the move, so it must follow the state into the new source rather
    // than the address of the old one.
    moved.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
}

struct LinkedCase {
    std::string name;
    int cancelParent; // 0: a, 1: b
    // True means the linked source is born cancelled; false means the cancel has to travel from
    // the parent to an existing linked source.
    bool beforeLinking;
};

class LinkedSourceTest : public testing::TestWithParam<LinkedCase> {};

TEST_P(LinkedSourceTest, CancelsWhenEitherParentDoes) {
    const auto& row = GetParam();
    CancellationTokenSource a, b;
    CancellationTokenSource* parent = row.cancelParent == 0 ? &a : &b;
    if (row.beforeLinking)
        parent->Cancel();
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    bool ran = false;
    // In the already cancelled rows this callback runs right here; in the others it waits for the
    // parent's Cancel below.
    linked.Token().Register([&] { ran = true; });
    if (!row.beforeLinking)
        parent->Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_TRUE(ran);
    // Looks at the parent that was left alone: with cancelParent 0 that is b. Cancelling one
    // parent must not spread through the link to the other.
    EXPECT_FALSE((row.cancelParent == 0 ? b : a).IsCancellationRequested());
}

INSTANTIATE_TEST_SUITE_P(Cancellation, LinkedSourceTest,
                         testing::Values(LinkedCase{"first_parent", 0, false}, LinkedCase{"second_parent", 1, false},
                                         LinkedCase{"first_parent_already_cancelled", 0, true},
                                         LinkedCase{"second_parent_already_cancelled", 1, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Cancellation, LinkedSourceDoesNotCancelItsParents) {
    CancellationTokenSource a;
    // A token without a source is accepted as a parent, which lets callers link an optional token
    // without testing it first.
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), CancellationToken::None());
    linked.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested());
}

TEST(Cancellation, DisposedLinkedSourceIgnoresItsParents) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    auto token = linked.Token();
    linked.Dispose();
    // Cancel on a disposed source throws, so a parent that still called its disposed child would
    // fail this check.
    EXPECT_NO_THROW(a.Cancel());
    EXPECT_FALSE(token.IsCancellationRequested());
}
