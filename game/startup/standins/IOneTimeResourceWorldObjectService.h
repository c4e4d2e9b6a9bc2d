/*
 * Answers the world-object side of the one-time offers with log entries alone; callers work
 * through the interface and the StandinService base does the writing.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The one-time world-object resource offers of a level.
class IOneTimeResourceWorldObjectService {
public:
    virtual ~IOneTimeResourceWorldObjectService() = default;
    virtual void Init() = 0;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

/// Least form: no offer.
class OneTimeResourceWorldObjectService : public StandinService, public IOneTimeResourceWorldObjectService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IOneTimeResourceWorldObjectService>;
    // The name given to the base becomes the prefix of each entry, so Init is logged as
    // "OneTimeResourceWorldObjectService.Init". Changing it changes what a reader of the log must
    // look for.
    explicit OneTimeResourceWorldObjectService(std::shared_ptr<StandinCallLog> log)
        : StandinService(std::move(log), "OneTimeResourceWorldObjectService") {}
    void Init() override { Record("Init"); }
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
