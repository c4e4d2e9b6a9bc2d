/*
 * Checks the two hand-set completion sources that let ordinary code finish a coroutine's wait. The
 * one-shot source keeps its first outcome and gives it to tasks taken before or after it was set,
 * while the auto-reset one passes single results to one waiter at a time and can be used again.
 * Setting an outcome resumes the waiting coroutine inside the call, so the tests need no loop step
 * and check their vectors straight afterwards.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;

namespace {

// Suspends until the source is set, then records who woke and with what: tag 1 and value 7 give
// 107. Both references are kept in the coroutine frame, so source and seen must outlive the task.
Task<> AppendWhenSetAsync(TaskCompletionSource<int>& source, std::vector<int>& seen, int tag) {
    int value = co_await source.Task();
    seen.push_back(tag * 100 + value);
}

} // namespace

TEST(TaskCompletionSource, TrySetResultResumesAwaitersInsideTheCallInAwaitOrder) {
    TaskCompletionSource<int> source;
    std::vector<int> seen;
    // The call runs up to the co_await before it returns, so the order of these two calls is the
    // order of waiting.
    auto first = AppendWhenSetAsync(source, seen, 1);
    auto second = AppendWhenSetAsync(source, seen, 2);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_EQ(seen, (std::vector<int>{107, 207}));
    // The first outcome is final. Later attempts return false and leave the status alone, so
    // racing setters need no check beforehand.
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.Status(), TaskStatus::Succeeded);
}

TEST(TaskCompletionSource, TaskTakenAfterTheResultIsCompleteAtOnce) {
    TaskCompletionSource<std::string> source;
    source.TrySetResult("done");
    auto task = source.Task();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), "done");
    EXPECT_EQ(source.Task().GetResult(), "done") << "each task gets its own copy";
}

struct OutcomeCase {
    std::string name;
    // Passes on what the Try call returned, which must be true here because the source is fresh.
    std::function<bool(TaskCompletionSource<>&)> set;
    TaskStatus status;
};

class CompletionOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(CompletionOutcomeTest, TaskEndsWithTheSourcesOutcome) {
    TaskCompletionSource<> source;
    auto task = source.Task();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(GetParam().set(source));
    EXPECT_EQ(task.Status(), GetParam().status);
    EXPECT_EQ(source.Status(), GetParam().status);
    if (GetParam().status != TaskStatus::Succeeded) {
        // Accepts any exception because the canceled and faulted rows share this line and throw
        // different types.
        EXPECT_ANY_THROW(task.GetResult());
    }
}

INSTANTIATE_TEST_SUITE_P(
    TaskCompletionSource, CompletionOutcomeTest,
    testing::Values(OutcomeCase{"result", [](auto& s) { return s.TrySetResult(); }, TaskStatus::Succeeded},
                    OutcomeCase{"cancel", [](auto& s) { return s.TrySetCanceled(); }, TaskStatus::Canceled},
                    OutcomeCase{"exception",
                                [](auto& s) {
                                    return s.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
                                },
                                TaskStatus::Faulted},
                    OutcomeCase{"operation_canceled_exception_cancels",
                                [](auto& s) {
                                    // The exception's type decides the end state: a cancellation
                                    // handed over as an exception ends as Canceled, not Faulted.
                                    return s.TrySetException(std::make_exception_ptr(OperationCanceledException()));
                                },
                                TaskStatus::Canceled}),
    [](const auto& info) { return info.param.name; });

TEST(TaskCompletionSource, CancellationTokenCanCancelTheSource) {
    TaskCompletionSource<int> source;
    CancellationTokenSource cts;
    // The result of TrySetCanceled can be ignored: false only means the source was already
    // completed and the cancel came too late.
    cts.Token().Register([&] { source.TrySetCanceled(); });
    auto task = source.Task();
    cts.Cancel();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);
}

TEST(AutoResetCompletionSource, EachAwaitTakesTheNextResult) {
    AutoResetCompletionSource<int> source;
    std::vector<int> seen;
    // The lambda is kept in a named variable because a coroutine lambda's captures live in the
    // closure object, not in the frame. A temporary closure would be gone by the first resume.
    auto readerBody = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i)
            seen.push_back(co_await source.WaitAsync());
    };
    auto reader = readerBody();
    EXPECT_TRUE(source.IsAwaited());
    // Resumes the reader inside the call. It stores 1, goes round its loop and waits again before
    // this returns, so the next line already finds a waiter for 2.
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_TRUE(source.TrySetResult(2));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(source.TrySetResult(3));
    EXPECT_TRUE(reader.IsCompleted());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(AutoResetCompletionSource, ResultSetWithNobodyWaitingIsKeptForTheNextAwait) {
    AutoResetCompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(5));
    // There is room for one untaken result, and the older one wins: 6 is refused and the reader
    // below gets 5.
    EXPECT_FALSE(source.TrySetResult(6)) << "the stored result was not taken yet";
    int value = 0;
    auto readerBody = [&]() -> Task<> { value = co_await source.WaitAsync(); };
    auto reader = readerBody();
    EXPECT_TRUE(reader.IsCompleted());
    EXPECT_EQ(value, 5);
}

TEST(AutoResetCompletionSource, SecondWaiterIsRefused) {
    AutoResetCompletionSource<> source;
    auto firstBody = [&]() -> Task<> { co_await source.WaitAsync(); };
    auto first = firstBody();
    auto secondBody = [&]() -> Task<> { co_await source.WaitAsync(); };
    // The refusal is thrown inside the coroutine, so it ends up in the second task instead of
    // leaving this call.
    auto second = secondBody();
    EXPECT_EQ(second.Status(), TaskStatus::Faulted);
    EXPECT_THROW(second.GetResult(), InvalidOperationException);
    // Reaches the first waiter, which shows that the refused second one did not displace it.
    source.TrySetCanceled();
    EXPECT_EQ(first.Status(), TaskStatus::Canceled);
}
