#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the debug console that hosts the cheats: nothing to show yet.
class DebugConsole : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit DebugConsole(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "DebugConsole") {}
    void Init() { Record("Init"); }
};

} // namespace Tarnvale::Standins
