#pragma once

#include <memory>

namespace Engine {

/// Something whose owner ends it once: a subscription, a bag of subscriptions, a service at the
/// end of its scope. `Dispose` may be called more than once; calls after the first do nothing.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

/// The handle streams hand out. Dropping it does not end what it stands for; `Dispose` does.
using DisposablePtr = std::shared_ptr<IDisposable>;

} // namespace Engine
