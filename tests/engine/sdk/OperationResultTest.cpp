/*
 * Checks two small building blocks: the result value that operations return, and the wrapper that
 * lets a caller stop waiting for a task. The value tests cover equality, hashing and text forms.
 * The cancellation tests complete an inner task by hand and step the loop themselves, so they can
 * tell what happens at once from what waits for a frame.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Async.h"
#include "engine/sdk/OperationResult.h"
#include "engine/sdk/Tasks.h"
#include "tests/support/LoopStepper.h"

namespace Tarnvale::Testing {
namespace {

using Engine::OperationResult;

TEST(OperationResultValue, SuccessEqualsANewSuccessfulResultWithEmptyMessage) {
    EXPECT_EQ(OperationResult<>::Success(), OperationResult<>(true, ""));
    EXPECT_FALSE(OperationResult<>::Success() == OperationResult<>(true, "x"));
    EXPECT_FALSE(OperationResult<>(false, "") == OperationResult<>(true, ""));
    // Equal results must have equal hashes, or lookups in hashed containers would miss them.
    EXPECT_EQ(OperationResult<>(false, "m").HashCode(), OperationResult<>(false, "m").HashCode());
}

TEST(OperationResultValue, TypedResultsCompareTheirValueAndType) {
    EXPECT_EQ(OperationResult<std::string>("id", true, ""), OperationResult<std::string>("id", true, ""));
    EXPECT_FALSE(OperationResult<std::string>("a", true, "") == OperationResult<std::string>("b", true, ""));
    // The const reference keeps the temporary alive to the end of the test. Comparing in both
    // directions shows that equality is symmetric even when one side is seen through the plain
    // type.
    const OperationResult<>& typed = OperationResult<std::string>("", true, "");
    EXPECT_FALSE(typed == OperationResult<>(true, "")) << "a typed result never equals a plain one";
    EXPECT_FALSE(OperationResult<>(true, "") == typed);
}

TEST(OperationResultValue, TextForms) {
    EXPECT_EQ(OperationResult<>(true, "fine").ToString(), "IsSuccess: True, Message: fine");
    // The typed form differs from the plain one in layout as well as in content, so code reading
    // these texts cannot treat them alike.
    EXPECT_EQ(OperationResult<std::string>("abc", false, "offline").ToString(),
              "OperationResult { IsSuccess = False, Message = offline, Result = abc }");
    EXPECT_EQ(OperationResult<int>(7, true, "").ToString(), "OperationResult { IsSuccess = True, Message = , Result = 7 }");
}

class WithCancellation : public ::testing::Test {
protected:
    LoopStepper loop;
    Engine::TaskCompletionSource<int> inner;
};

TEST_F(WithCancellation, ACompletedTaskWinsOverACancelledToken) {
    Engine::CancellationTokenSource cts;
    cts.Cancel();
    // Both outcomes are in place before the call. Completion is looked at first, so a result that
    // already exists is not thrown away.
    inner.TrySetResult(5);
    auto task = Engine::Tasks::WithCancellation(inner.Task(), cts.Token());
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 5);
}

TEST_F(WithCancellation, AnAlreadyCancelledTokenThrowsAtOnce) {
    Engine::CancellationTokenSource cts;
    cts.Cancel();
    auto task = Engine::Tasks::WithCancellation(inner.Task(), cts.Token());
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
    inner.TrySetResult(0); // lets the inner task end
}

TEST_F(WithCancellation, CancellingDuringTheWaitEndsItAtTheNextFrameWhileTheTaskRunsOn) {
    Engine::CancellationTokenSource cts;
    bool innerFinished = false;
    // Records that the inner work reached its end. The task and the flag are passed as parameters
    // and not captured, because the lambda object is gone once the call returns while the
    // coroutine lives on.
    auto watched = [](Engine::Task<int> t, bool& done) -> Engine::Task<int> {
        int v = co_await t;
        done = true;
        co_return v;
    }(inner.Task(), innerFinished);
    auto task = Engine::Tasks::WithCancellation(std::move(watched), cts.Token());
    cts.Cancel();
    EXPECT_FALSE(task.IsCompleted()) << "the waiter never runs inside Cancel()";
    loop.Step();
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Canceled);
    // Cancelling ended only the waiting; the inner task still receives its result and runs to its
    // end.
    inner.TrySetResult(1);
    EXPECT_TRUE(innerFinished);
}

TEST_F(WithCancellation, TheInnerFailureComesOutUnchanged) {
    auto task = Engine::Tasks::WithCancellation(inner.Task(), Engine::CancellationToken::None());
    inner.TrySetException(std::make_exception_ptr(Engine::FormatException("bad reply")));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(
        {
            try {
                task.GetResult();
            } catch (const Engine::FormatException& e) {
                EXPECT_STREQ(e.what(), "bad reply");
                // Thrown again so that the outer check sees the exception type after the message
                // has been compared here.
                throw;
            }
        },
        Engine::FormatException);
}

TEST_F(WithCancellation, AResultFromAnotherThreadComesBackToTheMainThread) {
    Engine::CancellationTokenSource cts;
    std::thread::id resumedOn;
    auto task = [](Engine::TaskCompletionSource<int>& source, Engine::CancellationToken token,
                   std::thread::id& on) -> Engine::Task<int> {
        int v = co_await Engine::Tasks::WithCancellation(source.Task(), token, true);
        on = std::this_thread::get_id();
        co_return v;
    }(inner, cts.Token(), resumedOn);
    // Joining makes sure the result is set before the loop is stepped, so the test does not depend
    // on thread timing. The waiting code then resumes within a step on this thread, not on the one
    // that supplied the value.
    std::thread([this] { inner.TrySetResult(9); }).join();
    ASSERT_TRUE(loop.StepUntil([&] { return task.IsCompleted(); }, 5));
    EXPECT_EQ(task.GetResult(), 9);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

} // namespace
} // namespace Tarnvale::Testing
