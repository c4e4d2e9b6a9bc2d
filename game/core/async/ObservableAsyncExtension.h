#pragma once

#include <concepts>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ObservableTasks.h"

namespace Tarnvale::Utils::ObservableAsyncExtension {

/// Whether `observable` produces an item: true at its first item (the subscription ends there),
/// false when it completes without one. Fails with the stream's error when the stream fails first,
/// and is cancelled (OperationCanceledException) when `ct` is cancelled first.
template <typename T>
Engine::Task<bool> AnyAsync(Engine::Observable<T> observable, Engine::CancellationToken ct = {}) {
    auto first = co_await Engine::FirstOrNoneAsync(std::move(observable), std::move(ct));
    co_return first.has_value();
}

/// As AnyAsync, counting only the items for which `predicate` holds. A predicate that throws
/// fails the task with its error.
template <typename T, typename Predicate>
    requires std::predicate<Predicate&, const T&>
Engine::Task<bool> AnyAsync(Engine::Observable<T> observable, Predicate predicate, Engine::CancellationToken ct = {}) {
    auto first = co_await Engine::FirstOrNoneAsync(observable.Where(std::move(predicate)), std::move(ct));
    co_return first.has_value();
}

} // namespace Tarnvale::Utils::ObservableAsyncExtension
