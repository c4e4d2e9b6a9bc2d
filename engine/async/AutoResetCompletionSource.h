#pragma once

#include <coroutine>
#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"

namespace Engine {

/// A reusable completion source for one waiter at a time, awaited without allocating:
/// `co_await source.WaitAsync()`. A TrySet* stores one outcome (false if one is already stored and not
/// yet taken) and resumes the waiter inside the call; the waiter takes the outcome and the source is
/// pending again. An outcome set with nobody waiting is kept for the next await. Thread-safe.
/// The source must outlive a waiting coroutine.
template <typename T = void>
class AutoResetCompletionSource {
public:
    AutoResetCompletionSource() = default;
    AutoResetCompletionSource(const AutoResetCompletionSource&) = delete;
    AutoResetCompletionSource& operator=(const AutoResetCompletionSource&) = delete;

    class Awaiter {
    public:
        explicit Awaiter(AutoResetCompletionSource& source) noexcept : _source(source) {}
        bool await_ready() {
            std::lock_guard lock(_source._mutex);
            return _source._outcome.IsSet();
        }
        /// Throws InvalidOperationException when another coroutine already waits on the source.
        bool await_suspend(std::coroutine_handle<> handle) {
            std::lock_guard lock(_source._mutex);
            if (_source._outcome.IsSet())
                return false;
            if (_source._waiter)
                throw InvalidOperationException("AutoResetCompletionSource is already awaited.");
            _source._waiter = handle;
            return true;
        }
        T await_resume() { return _source.Take(); }

    private:
        AutoResetCompletionSource& _source;
    };

    /// Waits for the next outcome (or takes the stored one).
    Awaiter WaitAsync() noexcept { return Awaiter(*this); }

    template <typename U>
        requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
    bool TrySetResult(U&& value) {
        return Set([&](Outcome& outcome) {
            outcome.value.emplace(std::forward<U>(value));
            outcome.status = TaskStatus::Succeeded;
        });
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return Set([](Outcome& outcome) {
            outcome.value.emplace();
            outcome.status = TaskStatus::Succeeded;
        });
    }
    bool TrySetException(std::exception_ptr error) {
        return Set([&](Outcome& outcome) { outcome.SetFailure(std::move(error), TaskStatus::Faulted); });
    }
    bool TrySetCanceled() {
        return Set([](Outcome& outcome) {
            outcome.SetFailure(std::make_exception_ptr(OperationCanceledException()), TaskStatus::Canceled);
        });
    }

    /// Drops a stored outcome nobody took.
    void Reset() {
        std::lock_guard lock(_mutex);
        _outcome = Outcome{};
    }
    /// True while a coroutine waits.
    bool IsAwaited() const {
        std::lock_guard lock(_mutex);
        return static_cast<bool>(_waiter);
    }

private:
    using Outcome = Detail::CompletionOutcome<T>;

    template <typename Apply>
    bool Set(Apply&& apply) {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(_mutex);
            if (_outcome.IsSet())
                return false;
            apply(_outcome);
            waiter = std::exchange(_waiter, nullptr);
        }
        if (waiter)
            waiter.resume();
        return true;
    }

    T Take() {
        Outcome outcome;
        {
            std::lock_guard lock(_mutex);
            outcome = std::exchange(_outcome, Outcome{});
        }
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome.value);
    }

    mutable std::mutex _mutex;
    Outcome _outcome;
    std::coroutine_handle<> _waiter;
};

} // namespace Engine
