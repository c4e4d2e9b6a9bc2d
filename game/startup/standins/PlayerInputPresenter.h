/*
 * Takes the joystick view's two start-up calls and logs them, drawing nothing.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the joystick view.
class PlayerInputPresenter : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit PlayerInputPresenter(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "PlayerInputPresenter") {}
    void Init() { Record("Init"); }
    // The task ends once the entry is written, so awaiting it does not wait for any input.
    Engine::Task<> RunAsync() { return RecordAsync("RunAsync"); }
};

} // namespace Tarnvale::Standins
