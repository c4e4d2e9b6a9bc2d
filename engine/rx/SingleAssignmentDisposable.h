#pragma once

#include "engine/rx/IDisposable.h"

namespace Engine {

/// A slot for a disposable that arrives later than the need to dispose it: an operator that ends
/// itself from inside the upstream `Subscribe` call (a replayed first value) disposes the slot, and
/// the upstream handle is disposed the moment it is set. Owned by the operator that created it.
class SingleAssignmentDisposable final : public IDisposable {
public:
    /// Stores `disposable`, or disposes it at once when the slot was already disposed.
    void Set(DisposablePtr disposable) {
        if (_disposed) {
            if (disposable)
                disposable->Dispose();
            return;
        }
        _disposable = std::move(disposable);
    }

    void Dispose() override {
        if (_disposed)
            return;
        _disposed = true;
        auto disposable = std::move(_disposable);
        _disposable.reset();
        if (disposable)
            disposable->Dispose();
    }

    bool IsDisposed() const { return _disposed; }

private:
    DisposablePtr _disposable;
    bool _disposed = false;
};

} // namespace Engine
