#pragma once

namespace Tarnvale::Persistence {

/// A service that saves the storages at fixed moments of the run; started by PersistenceStartup.
class IAutoSaveService {
public:
    virtual ~IAutoSaveService() = default;
    /// Starts watching for its moments.
    virtual void Run() = 0;
    /// Stops watching.
    virtual void Dispose() = 0;
};

} // namespace Tarnvale::Persistence
