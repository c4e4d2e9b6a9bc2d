#pragma once

#include "engine/rx/IDisposable.h"

namespace Tarnvale::Persistence {

/// A service that saves the storages at fixed moments of the run; started by PersistenceStartup.
class IAutoSaveService : public Engine::IDisposable {
public:
    /// Starts watching for its moments.
    virtual void Run() = 0;
    /// Stops watching; the scope that owns the service calls it at its end.
    void Dispose() override = 0;
};

} // namespace Tarnvale::Persistence
