/*
 * Checks the life of a task coroutine from its call to the release of its frame. A task runs at
 * once up to its first real wait, is resumed by loop steps, and ends as succeeded, faulted or
 * canceled, which an awaiter or GetResult then observes. A failure that nobody observes goes to a
 * process-wide handler, which the tests replace for a while to collect the messages. The shared
 * fixture supplies the loop and counts objects living inside coroutine bodies, so a frame that is
 * never released fails the test at teardown.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "tests/support/Counted.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopStepper.h"

using namespace Engine;
using Tarnvale::Testing::Counted;
using Tarnvale::Testing::LogCapture;
using Tarnvale::Testing::LoopStepper;

namespace {

/// Collects unobserved failures while it lives.
class FailureRecorder {
public:
    FailureRecorder() {
        // The handler captures this, so the recorder must stay where it was built until its
        // destructor has put the previous handler back.
        _previous = SetUnobservedFailureHandler([this](std::exception_ptr failure) {
            try {
                // An exception_ptr cannot be read directly; rethrowing it is the way to get at the
                // message.
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                messages.push_back(error.what());
            }
        });
    }
    ~FailureRecorder() { SetUnobservedFailureHandler(std::move(_previous)); }
    std::vector<std::string> messages;

private:
    UnobservedFailureHandler _previous;
};

class TaskTest : public testing::Test {
protected:
    // The counter is static and outlives a test, so one leak would otherwise fail the tests after
    // it as well.
    void SetUp() override { Counted::Reset(); }
    // Runs after the test's locals are gone but before the loop member is destroyed, so a
    // coroutine still waiting in the loop counts as a leak.
    void TearDown() override { EXPECT_EQ(Counted::alive, 0) << "a coroutine frame leaked"; }
    LoopStepper loop;
};

Task<int> AddAfterYieldAsync(int a, int b, CancellationToken ct = {}) {
    // A local of the coroutine lives in its frame, so the count stays up while the body is
    // suspended and drops when it ends.
    Counted alive;
    co_await Yield(ct);
    co_return a + b;
}

// Takes the string by value because the body uses it after the yield, when the caller's argument
// may be gone.
Task<> ThrowAfterYieldAsync(std::string message) {
    Counted alive;
    co_await Yield();
    throw std::runtime_error(message);
}

Task<> ThrowAtOnceAsync() {
    Counted alive;
    throw std::runtime_error("at once");
    // Never reached, but it makes the function a coroutine. Without it the throw would leave the
    // call itself instead of being stored in the task.
    co_return;
}

} // namespace

TEST_F(TaskTest, TaskRunsSynchronouslyToItsFirstAwait) {
    std::vector<std::string> trace;
    auto body = [&]() -> Task<> {
        trace.push_back("started");
        co_await Yield();
        trace.push_back("resumed");
    };
    auto task = body();
    EXPECT_EQ(trace, (std::vector<std::string>{"started"}));
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    loop.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"started", "resumed"}));
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, TaskWithoutAwaitsCompletesBeforeItReturns) {
    auto task = FromResult(7);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 7);
    EXPECT_EQ(CompletedTask().Status(), TaskStatus::Succeeded);
}

TEST_F(TaskTest, AwaitingATaskReturnsItsResult) {
    int result = 0;
    auto outer = [&]() -> Task<> { result = co_await AddAfterYieldAsync(2, 3); };
    auto task = outer();
    EXPECT_EQ(result, 0);
    // One step is enough for both levels: the inner task ends and the outer one resumes on the
    // same step.
    loop.Step();
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, AwaitingAFailedTaskRethrowsItsException) {
    std::string caught;
    auto outer = [&]() -> Task<> {
        try {
            co_await ThrowAfterYieldAsync("broken");
        } catch (const std::runtime_error& error) {
            caught = error.what();
        }
    };
    auto task = outer();
    loop.Step();
    EXPECT_EQ(caught, "broken");
    // The outer body caught the error, so only the inner task failed.
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
}

struct StatusCase {
    std::string name;
    // A function, so the coroutine starts inside the test, after the fixture has reset the counter
    // and set up the loop.
    std::function<Task<>()> start;
    TaskStatus expected;
};

// Takes its parameter through WithParamInterface because TaskTest already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class TaskStatusTest : public TaskTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(TaskStatusTest, EndStateFollowsHowTheBodyEnded) {
    FailureRecorder failures;
    auto task = GetParam().start();
    loop.Step(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), GetParam().expected);
    if (GetParam().expected == TaskStatus::Canceled)
        EXPECT_THROW(task.GetResult(), OperationCanceledException);
    else if (GetParam().expected == TaskStatus::Faulted)
        EXPECT_THROW(task.GetResult(), std::runtime_error);
    else
        EXPECT_NO_THROW(task.GetResult());
    EXPECT_TRUE(failures.messages.empty()) << "an observed failure must not reach the handler";
}

INSTANTIATE_TEST_SUITE_P(
    Task, TaskStatusTest,
    testing::Values(
        StatusCase{"returns", [] { return [](Counted) -> Task<> { co_await Yield(); }(Counted{}); },
                   TaskStatus::Succeeded},
        StatusCase{"throws", [] { return ThrowAfterYieldAsync("x"); }, TaskStatus::Faulted},
        StatusCase{"throws_before_any_await", [] { return ThrowAtOnceAsync(); }, TaskStatus::Faulted},
        StatusCase{"throws_operation_canceled",
                   [] {
                       // The closure is a temporary that dies before the resume, which is fine
                       // only because it captures nothing.
                       return []() -> Task<> {
                           co_await Yield();
                           throw OperationCanceledException();
                       }();
                   },
                   TaskStatus::Canceled}),
    [](const auto& info) { return info.param.name; });

TEST_F(TaskTest, GetResultOfARunningTaskThrows) {
    auto task = AddAfterYieldAsync(1, 1);
    EXPECT_THROW(task.GetResult(), InvalidOperationException);
    // Lets the task finish. Dropping it would not stop it, so it would still be waiting in the
    // loop at teardown and count as a leak.
    loop.Step();
}

TEST_F(TaskTest, DroppedTaskKeepsRunningAndFreesItsFrame) {
    int steps = 0;
    // The unnamed parameter is copied into the frame and lives until the frame is freed, so it
    // measures the frame and not just the body.
    auto body = [&](Counted) -> Task<> {
        co_await Yield();
        ++steps;
        co_await Yield();
        ++steps;
    };
    body(Counted{}).Forget();
    EXPECT_EQ(Counted::alive, 1);
    // One frame for each of the two yields.
    loop.Step(2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(TaskTest, ForgottenFailureReachesTheHandler) {
    FailureRecorder failures;
    ThrowAfterYieldAsync("lost").Forget();
    ThrowAtOnceAsync().Forget();
    loop.Step();
    // "at once" comes first although it was started second: it had failed before Forget was
    // called, while "lost" needs the loop step.
    EXPECT_EQ(failures.messages, (std::vector<std::string>{"at once", "lost"}));
}

TEST_F(TaskTest, ForgottenCancellationStaysSilent) {
    FailureRecorder failures;
    CancellationTokenSource cts;
    AddAfterYieldAsync(1, 2, cts.Token()).Forget();
    cts.Cancel();
    loop.Step();
    EXPECT_TRUE(failures.messages.empty());
    // A cancelled wait must also leave the loop's list, not just end its task.
    EXPECT_EQ(loop->WaiterCount(), 0u);
}

TEST_F(TaskTest, FinishedFailedTaskDroppedUnobservedReachesTheHandler) {
    FailureRecorder failures;
    {
        auto task = ThrowAfterYieldAsync("never looked at");
        loop.Step();
        // While the task is held its failure could still be looked at, so nothing is reported yet;
        // the end of the block drops it and triggers the report.
        EXPECT_TRUE(failures.messages.empty());
    }
    EXPECT_EQ(failures.messages, (std::vector<std::string>{"never looked at"}));
}

TEST_F(TaskTest, DefaultHandlerLogsTheFailure) {
    // No FailureRecorder here, so the default handler is the one being tested.
    LogCapture log;
    ThrowAtOnceAsync().Forget();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at once"));
}

TEST_F(TaskTest, MovedTaskKeepsOneOwner) {
    auto first = AddAfterYieldAsync(4, 5);
    Task<int> second = std::move(first);
    EXPECT_FALSE(first.IsValid());
    loop.Step();
    EXPECT_EQ(second.GetResult(), 9);
}

namespace {
// Owns the previous link by value, so the frames form a chain in which each holds the next inner
// one.
Task<int> PlusOneAsync(Task<int> inner) {
    int value = co_await inner;
    inner = Task<int>(); // free the finished link now, or the chain's frames are freed recursively
    co_return value + 1;
}
} // namespace

TEST_F(TaskTest, LongChainOfAwaitersResumesWithoutGrowingTheStack) {
    // Each link awaits the previous one; when the first ends, every link ends on the same resume.
    // Symmetric transfer keeps that flat instead of one nested resume per link.
#if defined(__SANITIZE_ADDRESS__)
    // NOTE: under AddressSanitizer g++ does not turn the transfer into a tail call, so the chain only
    // checks correctness there; the plain build checks the stack.
    constexpr int kLinks = 2000;
#else
    constexpr int kLinks = 100000;
#endif
    // Starts at 0 and gains 1 per link, so the final result equals kLinks. This innermost task is
    // still waiting while the chain is built, which makes the links suspend rather than finish
    // early.
    Task<int> chain = AddAfterYieldAsync(0, 0);
    for (int i = 0; i < kLinks; ++i)
        chain = PlusOneAsync(std::move(chain));
    loop.Step();
    EXPECT_EQ(chain.GetResult(), kLinks);
}
