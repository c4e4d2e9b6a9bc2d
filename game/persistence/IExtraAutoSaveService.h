#pragma once

#include "engine/rx/IDisposable.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Persistence {

/// The level's extra save moments (guided-progression step ends, adverts). Lives in the level's
/// object scope; disposed with it.
class IExtraAutoSaveService : public Engine::IDisposable {
public:
    /// Started by the level start-up with the level's token, not awaited.
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
    /// Stops watching; the scope that owns the service calls it at its end.
    void Dispose() override = 0;
};

} // namespace Tarnvale::Persistence
