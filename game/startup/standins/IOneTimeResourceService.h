/*
 * Meets the level's one-time resource contract by writing each call to the shared StandinCallLog,
 * so a caller can run Init and RunAsync without an offer being made.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The one-time resource offers of a level.
class IOneTimeResourceService {
public:
    virtual ~IOneTimeResourceService() = default;
    virtual void Init() = 0;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

/// Least form: no offer.
class OneTimeResourceService : public StandinService, public IOneTimeResourceService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IOneTimeResourceService>;
    explicit OneTimeResourceService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "OneTimeResourceService") {}
    void Init() override { Record("Init"); }
    // The token is ignored because there is nothing to wait for: a token that is already cancelled
    // still gets a record.
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
