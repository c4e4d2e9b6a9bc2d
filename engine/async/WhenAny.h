#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace Detail {

template <typename T>
Task<> WhenAnyWatchAsync(Task<T> task, std::shared_ptr<TaskCompletionSource<int>> winner, int index) {
    try {
        co_await task;
    } catch (...) {
        // A loser's failure is nobody's result: rethrown, it reaches the unobserved-failure handler
        // (cancellations stay silent there).
        if (!winner->TrySetException(std::current_exception()))
            throw;
        co_return;
    }
    winner->TrySetResult(index);
}

} // namespace Detail

/// Completes with the index of the first task to end (the lowest index among tasks already ended).
/// The winner's failure or cancellation becomes WhenAny's. The other tasks keep running on their own;
/// a later failure of one of them goes to the unobserved-failure handler. With an empty list the task
/// fails with ArgumentException.
template <typename T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty())
        throw ArgumentException("WhenAny needs at least one task.");
    auto winner = std::make_shared<TaskCompletionSource<int>>();
    for (std::size_t i = 0; i < tasks.size(); ++i)
        Detail::WhenAnyWatchAsync(std::move(tasks[i]), winner, static_cast<int>(i)).Forget();
    co_return co_await winner->Task();
}

/// WhenAny of plain tasks given one by one.
template <typename... Rest>
    requires(std::is_same_v<std::decay_t<Rest>, Task<>> && ...)
Task<int> WhenAny(Task<>&& first, Rest&&... rest) {
    std::vector<Task<>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAny(std::move(tasks));
}

} // namespace Engine
