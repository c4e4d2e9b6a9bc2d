#pragma once

#include <utility>

#include "engine/rx/Observable.h"

namespace Engine {

/// A current value and the stream of its changes. Subscribing replays the current value at once,
/// then sends each change; setting an equal value sends nothing.
///
/// Ownership: the owner of the property keeps it; each subscriber disposes its subscription.
template <typename T>
class IReadOnlyReactiveProperty {
public:
    virtual ~IReadOnlyReactiveProperty() = default;

    virtual const T& Value() const = 0;
    /// The replaying stream of values.
    virtual Observable<T> AsObservable() const = 0;

    template <typename... Args>
    DisposablePtr Subscribe(Args&&... args) const {
        return AsObservable().Subscribe(std::forward<Args>(args)...);
    }
};

} // namespace Engine
