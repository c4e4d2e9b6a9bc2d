#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/IDisposable.h"

namespace Tarnvale::Gameplay::OneTimeResource::WorldObject {

/// The one-time resources of destroyed world objects, as the level start-up drives them: Init
/// during its initialisation, RunAsync (not awaited) with the level's token once the world runs.
class IOneTimeResourceWorldObjectService : public Engine::IDisposable {
public:
    virtual void Init() = 0;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

} // namespace Tarnvale::Gameplay::OneTimeResource::WorldObject
