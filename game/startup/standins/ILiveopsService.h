#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The live-ops offer packs of a level.
class ILiveopsService {
public:
    virtual ~ILiveopsService() = default;
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
};

/// Least form: no active pack.
class LiveopsService : public StandinService, public ILiveopsService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<ILiveopsService>;
    explicit LiveopsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "LiveopsService") {}
    Engine::Task<> RunAsync(Engine::CancellationToken) override { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
