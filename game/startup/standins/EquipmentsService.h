#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the equipment: an empty catalogue.
class EquipmentsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit EquipmentsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "EquipmentsService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
