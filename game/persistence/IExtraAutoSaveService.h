#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Tarnvale::Persistence {

/// The level's extra save moments (guided-progression step ends, adverts). Lives in the level's
/// object scope; disposed with it.
class IExtraAutoSaveService {
public:
    virtual ~IExtraAutoSaveService() = default;
    /// Started by the level start-up with the level's token, not awaited.
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
    virtual void Dispose() = 0;
};

} // namespace Tarnvale::Persistence
