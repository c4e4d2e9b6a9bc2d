#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the inventory: no weapon targets.
class PlayerInventoryService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit PlayerInventoryService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "PlayerInventoryService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
