#pragma once

#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"

namespace Engine {

namespace Detail {

/// Keeps the outcome that decides a combined task: a fault beats a cancellation; the first of each wins.
class WhenAllFailure {
public:
    void Record(std::exception_ptr error) {
        bool canceled = false;
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            canceled = true;
        } catch (...) {
        }
        if (!canceled && !_fault)
            _fault = error;
        else if (canceled && !_cancel)
            _cancel = error;
    }
    void RethrowIfAny() const {
        if (_fault)
            std::rethrow_exception(_fault);
        if (_cancel)
            std::rethrow_exception(_cancel);
    }

private:
    std::exception_ptr _fault;
    std::exception_ptr _cancel;
};

} // namespace Detail

/// Completes when every task has ended. If some failed, it fails with the first fault in list order
/// (or, with only cancellations, is cancelled) — but only after all of them ended.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    Detail::WhenAllFailure failure;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            failure.Record(std::current_exception());
        }
    }
    failure.RethrowIfAny();
}

/// Like WhenAll of plain tasks, with the results in list order.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    Detail::WhenAllFailure failure;
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) {
        try {
            results.push_back(co_await task);
        } catch (...) {
            failure.Record(std::current_exception());
        }
    }
    failure.RethrowIfAny();
    co_return results;
}

/// WhenAll of plain tasks given one by one.
template <typename... Rest>
    requires(std::is_same_v<std::decay_t<Rest>, Task<>> && ...)
Task<> WhenAll(Task<>&& first, Rest&&... rest) {
    std::vector<Task<>> tasks;
    tasks.reserve(1 + sizeof...(rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

} // namespace Engine
