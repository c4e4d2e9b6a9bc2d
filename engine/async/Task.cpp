/*
 * Settles how a task ends and who frees its frame. Finishing, awaiting and detaching meet in one
 * atomic state, so whichever side comes second sees what the first did and acts on it. A fault
 * that nobody observed before a detached frame is destroyed goes to the process-wide handler, or
 * to the log when none is set.
 */
#include "engine/async/Task.h"

#include <mutex>

#include "engine/core/Log.h"

namespace Engine {

namespace {

std::mutex g_handlerMutex;
UnobservedFailureHandler g_handler;

void LogUnobservedFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        Log::Error("Unobserved task failure: {}", error.what());
    } catch (...) {
        Log::Error("Unobserved task failure: unknown exception");
    }
}

} // namespace

UnobservedFailureHandler SetUnobservedFailureHandler(UnobservedFailureHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    return std::exchange(g_handler, std::move(handler));
}

void ReportUnobservedFailure(std::exception_ptr failure) noexcept {
    if (!failure)
        return;
    // Rethrowing is how the exception's type is tested; cancellation is a normal end and is not
    // reported.
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return;
    } catch (...) {
    }
    // Copied under the lock but called outside it, so the handler may itself call
    // SetUnobservedFailureHandler without deadlock.
    UnobservedFailureHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    try {
        if (handler)
            handler(failure);
        else
            LogUnobservedFailure(failure);
    } catch (...) {
        // The handler runs where nobody can take its error; dropping it beats terminating.
    }
}

namespace Detail {

void TaskPromiseBase::unhandled_exception() noexcept {
    // Stored before the release store of the status, so a thread that acquires the status also
    // sees the exception.
    _failure = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledException&) {
        _status.store(TaskStatus::Canceled, std::memory_order_release);
    } catch (...) {
        _status.store(TaskStatus::Faulted, std::memory_order_release);
    }
}

bool TaskPromiseBase::TryAwait(std::coroutine_handle<> continuation) noexcept {
    // Written before the exchange, which publishes it to OnFinished. A false result means the
    // state had already left kTaskRunning, so nothing will resume this continuation.
    _continuation = continuation;
    std::uint8_t expected = kTaskRunning;
    return _state.compare_exchange_strong(expected, kTaskAwaited, std::memory_order_acq_rel,
                                          std::memory_order_acquire);
}

void TaskPromiseBase::Detach(std::coroutine_handle<> self) noexcept {
    // If the task already finished, its frame is freed here; otherwise OnFinished frees it later.
    if (_state.exchange(kTaskDetached, std::memory_order_acq_rel) == kTaskFinished) {
        ReportIfUnobserved();
        self.destroy();
    }
}

void TaskPromiseBase::RethrowIfFailed() {
    // Set even when it throws, since the caller then has the failure. A cancelled task rethrows
    // too.
    _observed = true;
    if (_failure)
        std::rethrow_exception(_failure);
}

std::coroutine_handle<> TaskPromiseBase::OnFinished(std::coroutine_handle<> self) noexcept {
    switch (_state.exchange(kTaskFinished, std::memory_order_acq_rel)) {
    case kTaskAwaited:
        return _continuation;
    case kTaskDetached:
        ReportIfUnobserved();
        self.destroy();
        return std::noop_coroutine();
    default:
        // Nobody has awaited or detached yet, so the frame stays alive for whichever comes.
        return std::noop_coroutine();
    }
}

void TaskPromiseBase::ReportIfUnobserved() noexcept {
    if (!_observed && Status() == TaskStatus::Faulted)
        ReportUnobservedFailure(_failure);
}

} // namespace Detail

Task<> CompletedTask() {
    co_return;
}

} // namespace Engine
