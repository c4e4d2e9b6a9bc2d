#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine {

/// Where a task stands. A task that ends with OperationCanceledException is Canceled, any other
/// exception makes it Faulted.
enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

/// Called with the failure of a task nobody observed (dropped or forgotten). Cancellations never reach it.
using UnobservedFailureHandler = std::function<void(std::exception_ptr)>;

/// Replaces the handler for unobserved failures and returns the previous one. The default handler logs
/// the failure with Log::Error. Passing an empty handler restores the default. Thread-safe.
UnobservedFailureHandler SetUnobservedFailureHandler(UnobservedFailureHandler handler);

/// Hands a failure to the current handler (cancellations are ignored here). Thread-safe.
void ReportUnobservedFailure(std::exception_ptr failure) noexcept;

template <typename T = void>
class Task;

namespace Detail {

enum TaskState : std::uint8_t { kTaskRunning = 0, kTaskAwaited = 1, kTaskDetached = 2, kTaskFinished = 3 };

/// Shared part of every task's promise: the state handshake between the coroutine, its awaiter and
/// its owner. Any of the three may act from another thread after a thread-pool hop.
class TaskPromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            return self.promise().OnFinished(self);
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept;

    TaskStatus Status() const noexcept { return _status.load(std::memory_order_acquire); }
    bool IsFinished() const noexcept { return _state.load(std::memory_order_acquire) == kTaskFinished; }

    /// Links the awaiting coroutine; false when the task finished meanwhile (resume it at once).
    bool TryAwait(std::coroutine_handle<> continuation) noexcept;
    /// Drops the owner's interest; destroys the frame when the task already finished.
    void Detach(std::coroutine_handle<> self) noexcept;
    /// Rethrows the failure, marking it observed.
    void RethrowIfFailed();

protected:
    void SetSucceeded() noexcept { _status.store(TaskStatus::Succeeded, std::memory_order_release); }

private:
    std::coroutine_handle<> OnFinished(std::coroutine_handle<> self) noexcept;
    void ReportIfUnobserved() noexcept;

    std::coroutine_handle<> _continuation;
    std::exception_ptr _failure;
    std::atomic<std::uint8_t> _state{kTaskRunning};
    std::atomic<TaskStatus> _status{TaskStatus::Pending};
    bool _observed = false;
};

template <typename T>
class TaskPromise : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;

    template <typename U>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        _value.emplace(std::forward<U>(value));
        SetSucceeded();
    }

    T TakeResult() {
        RethrowIfFailed();
        return std::move(*_value);
    }

private:
    std::optional<T> _value;
};

template <>
class TaskPromise<void> : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { SetSucceeded(); }
    void TakeResult() { RethrowIfFailed(); }
};

} // namespace Detail

/// A coroutine task. Eager: calling the coroutine runs its body synchronously until the first wait
/// (it may finish right there). Move-only; the result lives in the promise until awaited once.
///
/// Ownership: the Task object owns the frame. Destroying or Forget()-ing a task that has not finished
/// detaches it: it keeps running and frees its own frame when it ends. A detached or never-observed task
/// that fails hands its failure to the unobserved-failure handler; a cancelled one is silent.
/// Awaiting resumes the awaiter by symmetric transfer when the task ends; awaiting a failed task
/// rethrows its exception (OperationCanceledException for a cancelled one).
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    /// An empty task (not valid); awaiting it is an error.
    Task() noexcept = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    /// True while the task refers to a coroutine (not moved-from, not forgotten).
    bool IsValid() const noexcept { return static_cast<bool>(_handle); }
    /// True once the body ended (succeeded, faulted or cancelled).
    bool IsCompleted() const noexcept { return _handle && _handle.promise().IsFinished(); }
    TaskStatus Status() const noexcept {
        return _handle && _handle.promise().IsFinished() ? _handle.promise().Status() : TaskStatus::Pending;
    }

    /// The result of a finished task, without awaiting: rethrows its failure. Throws
    /// InvalidOperationException while the task is still running.
    T GetResult() {
        if (!IsCompleted())
            throw InvalidOperationException("The task has not completed yet.");
        return _handle.promise().TakeResult();
    }

    /// Lets the task run on unowned; its failure (not a cancellation) goes to the unobserved-failure handler.
    void Forget() noexcept { Release(); }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return handle.promise().IsFinished(); }
        bool await_suspend(std::coroutine_handle<> awaiting) noexcept { return handle.promise().TryAwait(awaiting); }
        T await_resume() { return handle.promise().TakeResult(); }
    };

    /// Awaits the task (once). Throws InvalidOperationException on an empty task.
    Awaiter operator co_await() const {
        if (!_handle)
            throw InvalidOperationException("Cannot await an empty task.");
        return Awaiter{_handle};
    }

private:
    friend class Detail::TaskPromise<T>;
    explicit Task(Handle handle) noexcept : _handle(handle) {}

    void Release() noexcept {
        if (_handle)
            _handle.promise().Detach(_handle);
        _handle = nullptr;
    }

    Handle _handle;
};

namespace Detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}
} // namespace Detail

/// A task that has already succeeded (handy for interfaces that are sometimes synchronous).
Task<> CompletedTask();

/// A task that has already succeeded with `value`.
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}

} // namespace Engine
