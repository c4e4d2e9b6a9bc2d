#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the boosters.
class BoosterService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit BoosterService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "BoosterService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
