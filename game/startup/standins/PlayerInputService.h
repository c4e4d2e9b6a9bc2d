#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the joystick input: nothing to sample.
class PlayerInputService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit PlayerInputService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "PlayerInputService") {}
    Engine::Task<> RunAsync() { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
