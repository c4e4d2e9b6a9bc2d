#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The ad-mediation start.
class IApplovinStartup {
public:
    virtual ~IApplovinStartup() = default;
    /// Started without being awaited; reports its own failures.
    virtual Engine::Task<> Start() = 0;
};

/// Least form: nothing to initialise.
class ApplovinStartup : public StandinService, public IApplovinStartup {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<IApplovinStartup>;
    explicit ApplovinStartup(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "ApplovinStartup") {}
    Engine::Task<> Start() override { return RecordAsync("Start"); }
};

} // namespace Tarnvale::Standins
