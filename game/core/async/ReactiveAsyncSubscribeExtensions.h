#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"
#include "engine/rx/Observable.h"

namespace Tarnvale::Utils::ReactiveAsyncSubscribeExtensions {

/// An asynchronous action run for one item. It takes the item by value, so a coroutine keeps its
/// own copy across its waits.
template <typename T>
using AsyncAction = std::function<Engine::Task<>(T)>;

namespace Detail {
// The run holds the action: a coroutine lambda's captures live in the action, and a run may
// outlive the subscription that started it.
template <typename T>
Engine::Task<> RunAsync(std::shared_ptr<const AsyncAction<T>> action, T item) {
    co_await (*action)(std::move(item));
}
} // namespace Detail

/// Starts `asyncAction(item)` for every item of `source` without awaiting it. Runs are not
/// serialised: an item that arrives while an earlier run is in progress starts a second run at
/// once. A failing run does not end the subscription; its error goes to the task library's
/// unobserved-failure handler. An error of `source` is raised again where it is published.
/// The caller owns the returned handle: disposing it stops further items, and runs already
/// started go on to their end.
template <typename T>
Engine::DisposablePtr SubscribeAsync(const Engine::Observable<T>& source, std::type_identity_t<AsyncAction<T>> asyncAction) {
    if (!asyncAction)
        throw Engine::ArgumentNullException("asyncAction");
    auto action = std::make_shared<const AsyncAction<T>>(std::move(asyncAction));
    return source.Subscribe([action](const T& item) { Detail::RunAsync<T>(action, item).Forget(); });
}

} // namespace Tarnvale::Utils::ReactiveAsyncSubscribeExtensions
