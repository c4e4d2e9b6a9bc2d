#pragma once

#include <memory>

#include "engine/rx/IDisposable.h"
#include "engine/rx/IObserver.h"

namespace Engine {

/// A source of typed items.
template <typename T>
class IObservable {
public:
    virtual ~IObservable() = default;
    /// Attaches `observer`. The returned handle detaches it when disposed; dropping the handle
    /// leaves the subscription running until the stream ends, so the subscriber owns the handle
    /// and must dispose it (usually through a CompositeDisposable) before it goes away.
    virtual DisposablePtr Subscribe(std::shared_ptr<IObserver<T>> observer) = 0;
};

} // namespace Engine
