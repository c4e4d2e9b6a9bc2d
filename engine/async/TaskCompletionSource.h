#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace Detail {

struct NoValue {};

/// The outcome shared by completion sources: pending, a value, or an exception.
template <typename T>
struct CompletionOutcome {
    using Stored = std::conditional_t<std::is_void_v<T>, NoValue, T>;
    std::optional<Stored> value;
    std::exception_ptr failure;
    TaskStatus status = TaskStatus::Pending;

    bool IsSet() const noexcept { return status != TaskStatus::Pending; }
    void SetFailure(std::exception_ptr error, TaskStatus failedStatus) {
        failure = std::move(error);
        status = failedStatus;
    }
};

} // namespace Detail

/// A one-shot result set by hand (a callback, another thread, a stream) and awaited as a Task.
/// The first TrySet* wins; later ones return false. Awaiters resume inside the winning TrySet* call,
/// on the calling thread. Task() may be called any number of times, before or after the result is set;
/// each task gets a copy of the value. Thread-safe. Tasks still waiting when the source is destroyed
/// never resume, so owners set a result or cancel before they drop the source.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<State>()) {}
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;

    /// A task that ends with the source's outcome (allocates one coroutine frame).
    ::Engine::Task<T> Task() const { return AwaitAsync(_state); }

    template <typename U>
        requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
    bool TrySetResult(U&& value) {
        return _state->Set([&](Outcome& outcome) {
            outcome.value.emplace(std::forward<U>(value));
            outcome.status = TaskStatus::Succeeded;
        });
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return _state->Set([](Outcome& outcome) {
            outcome.value.emplace();
            outcome.status = TaskStatus::Succeeded;
        });
    }
    /// Fails the task with `error` (an OperationCanceledException makes it cancelled).
    bool TrySetException(std::exception_ptr error) {
        TaskStatus status = TaskStatus::Faulted;
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            status = TaskStatus::Canceled;
        } catch (...) {
        }
        return _state->Set([&](Outcome& outcome) { outcome.SetFailure(error, status); });
    }
    /// Cancels the task: its awaiters get OperationCanceledException.
    bool TrySetCanceled() {
        return _state->Set([](Outcome& outcome) {
            outcome.SetFailure(std::make_exception_ptr(OperationCanceledException()), TaskStatus::Canceled);
        });
    }

    TaskStatus Status() const {
        std::lock_guard lock(_state->mutex);
        return _state->outcome.status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }

private:
    using Outcome = Detail::CompletionOutcome<T>;

    struct Waiter {
        Waiter* next = nullptr;
        std::coroutine_handle<> handle;
    };

    struct State {
        std::mutex mutex;
        Outcome outcome;
        Waiter* waiters = nullptr;

        template <typename Apply>
        bool Set(Apply&& apply) {
            Waiter* waiting = nullptr;
            {
                std::lock_guard lock(mutex);
                if (outcome.IsSet())
                    return false;
                apply(outcome);
                waiting = std::exchange(waiters, nullptr);
            }
            // Resume in the order awaited; the list was pushed at the front.
            Waiter* ordered = nullptr;
            while (waiting) {
                Waiter* next = waiting->next;
                waiting->next = ordered;
                ordered = waiting;
                waiting = next;
            }
            while (ordered) {
                Waiter* next = ordered->next;
                ordered->handle.resume();
                ordered = next;
            }
            return true;
        }
    };

    struct Awaiter {
        State& state;
        Waiter node;
        bool await_ready() {
            std::lock_guard lock(state.mutex);
            return state.outcome.IsSet();
        }
        bool await_suspend(std::coroutine_handle<> handle) {
            std::lock_guard lock(state.mutex);
            if (state.outcome.IsSet())
                return false;
            node.handle = handle;
            node.next = state.waiters;
            state.waiters = &node;
            return true;
        }
        T await_resume() {
            std::lock_guard lock(state.mutex);
            if (state.outcome.failure)
                std::rethrow_exception(state.outcome.failure);
            if constexpr (!std::is_void_v<T>)
                return *state.outcome.value;
        }
    };

    static ::Engine::Task<T> AwaitAsync(std::shared_ptr<State> state) { co_return co_await Awaiter{*state, {}}; }

    std::shared_ptr<State> _state;
};

} // namespace Engine
