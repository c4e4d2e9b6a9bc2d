#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Observable.h"
#include "engine/rx/SingleAssignmentDisposable.h"

namespace Engine {

/// Awaits the first item of `source`: the task ends with the item (the subscription ends there),
/// with none when the stream completes first, with the stream's error when it fails first, and is
/// cancelled (OperationCanceledException) when `ct` is cancelled first. The subscription is always
/// disposed when the task ends.
template <typename T>
Task<std::optional<T>> FirstOrNoneAsync(Observable<T> source, CancellationToken ct = {}) {
    ct.ThrowIfCancellationRequested();
    auto result = std::make_shared<TaskCompletionSource<std::optional<T>>>();
    auto subscription = std::make_shared<SingleAssignmentDisposable>();
    // The handlers hold the slot weakly: the slot holds the subscription, which holds them.
    std::weak_ptr<SingleAssignmentDisposable> weakSlot = subscription;
    subscription->Set(source.Subscribe(
        [result, weakSlot](const T& value) {
            if (result->TrySetResult(std::optional<T>(value)))
                if (auto slot = weakSlot.lock())
                    slot->Dispose();
        },
        [result](std::exception_ptr error) { result->TrySetException(error); },
        [result] { result->TrySetResult(std::optional<T>()); }));
    auto registration = ct.Register([result, weakSlot] {
        if (auto slot = weakSlot.lock())
            slot->Dispose();
        result->TrySetCanceled();
    });
    std::optional<T> value;
    try {
        value = co_await result->Task();
    } catch (...) {
        registration.Dispose();
        subscription->Dispose();
        throw;
    }
    registration.Dispose();
    subscription->Dispose();
    co_return value;
}

/// As FirstOrNoneAsync, but a stream that completes without an item fails the task with
/// InvalidOperationException.
template <typename T>
Task<T> FirstAsync(Observable<T> source, CancellationToken ct = {}) {
    std::optional<T> value = co_await FirstOrNoneAsync(std::move(source), std::move(ct));
    if (!value)
        throw InvalidOperationException("Sequence contains no elements.");
    co_return std::move(*value);
}

} // namespace Engine
