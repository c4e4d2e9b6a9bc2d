#pragma once

#include <functional>

#include "engine/rx/IDisposable.h"

namespace Engine {

/// Makers of small disposables.
class Disposable {
public:
    /// A disposable that runs `action` on its first `Dispose` and never again.
    static DisposablePtr Create(std::function<void()> action);
    /// A disposable that does nothing (a shared instance).
    static DisposablePtr Empty();
};

} // namespace Engine
