#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the level registry of world objects (the real one lives in game/world).
class WorldObjectsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit WorldObjectsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "WorldObjectsService") {}
    void Init() { Record("Init"); }
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
