#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the off-screen indicators.
class OffscreenIndicatorsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit OffscreenIndicatorsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "OffscreenIndicatorsService") {}
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
