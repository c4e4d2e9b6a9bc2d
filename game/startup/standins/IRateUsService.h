/*
 * Stands behind the rate-us contract with a task that logs "RateUsService.Run" and ends, with no
 * timer started.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The rate-us timer of a level.
class IRateUsService {
public:
    virtual ~IRateUsService() = default;
    virtual Engine::Task<> Run(Engine::CancellationToken ct) = 0;
};

/// Least form: never asks.
class RateUsService : public StandinService, public IRateUsService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IRateUsService>;
    explicit RateUsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "RateUsService") {}
    // Awaiting this does not hold the caller for the length of the level, and cancelling the token
    // changes nothing.
    Engine::Task<> Run(Engine::CancellationToken) override { return RecordAsync("Run"); }
};

} // namespace Tarnvale::Standins
