#pragma once

#include <exception>
#include <memory>
#include <thread>

#include "engine/async/Awaiters.h"
#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"

namespace Engine {

/// Waiting helpers shared by the SDKs and the game.
struct Tasks {
    /// Waits for `task` unless `token` fires first. A task already completed gives its result (or
    /// failure) even when the token is cancelled too; a token already cancelled throws
    /// OperationCanceledException. When the token fires during the wait, the wait ends with
    /// OperationCanceledException while `task` runs on, uncancelled. The cancelled waiter goes on at
    /// the frame loop's next Update, never inside Cancel() (inline only when no loop drives frames).
    /// `continueOnCapturedContext`: a wait begun on the loop's main thread goes on there even when
    /// `task` ends on another thread.
    template <typename T>
    static Task<T> WithCancellation(Task<T> awaited, CancellationToken token, bool continueOnCapturedContext = false) {
        // NOTE: g++ 12 at -O0 does not destroy a coroutine's parameter copies when its body throws
        // before the first suspension; a local is unwound properly.
        Task<T> task = std::move(awaited);
        if (task.IsCompleted())
            co_return co_await task;
        if (token.IsCancellationRequested())
            throw OperationCanceledException();
        PlayerLoop* loop = PlayerLoop::Current();
        const bool onMainThread = loop && std::this_thread::get_id() == loop->MainThreadId();
        auto outcome = std::make_shared<TaskCompletionSource<T>>();
        ForwardAsync(std::move(task), outcome).Forget();
        auto registration = token.Register([outcome] { outcome->TrySetCanceled(); });
        bool cancelled = false;
        std::exception_ptr failure;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await outcome->Task();
                registration.Dispose();
                if (continueOnCapturedContext && onMainThread)
                    co_await SwitchToMainThread({}, loop);
                co_return;
            } else {
                auto value = co_await outcome->Task();
                registration.Dispose();
                if (continueOnCapturedContext && onMainThread)
                    co_await SwitchToMainThread({}, loop);
                co_return value;
            }
        } catch (const OperationCanceledException&) {
            cancelled = token.IsCancellationRequested();
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        registration.Dispose();
        if (cancelled && loop) {
            if (std::this_thread::get_id() == loop->MainThreadId())
                co_await Yield({}, loop);
            else
                co_await SwitchToMainThread({}, loop);
        } else if (continueOnCapturedContext && onMainThread) {
            co_await SwitchToMainThread({}, loop);
        }
        std::rethrow_exception(failure);
    }

private:
    template <typename T>
    static Task<> ForwardAsync(Task<T> task, std::shared_ptr<TaskCompletionSource<T>> outcome) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                outcome->TrySetResult();
            } else {
                outcome->TrySetResult(co_await task);
            }
        } catch (...) {
            outcome->TrySetException(std::current_exception());
        }
    }
};

} // namespace Engine
