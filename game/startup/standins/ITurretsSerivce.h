#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The turret offers of a level (the name is the one the level start-up knows).
class ITurretsSerivce {
public:
    virtual ~ITurretsSerivce() = default;
    virtual Engine::Task<> Init(Engine::CancellationToken ct) = 0;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

/// Least form: no turret.
class TurretsService : public StandinService, public ITurretsSerivce {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<ITurretsSerivce>;
    explicit TurretsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "TurretsService") {}
    Engine::Task<> Init(Engine::CancellationToken) override { return RecordAsync("Init"); }
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
