/*
 * Logs the toasts' Run call through the StandinService base, and neither queues nor shows a
 * message.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the toasts.
class ToastsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ToastsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "ToastsService") {}
    void Run() { Record("Run"); }
};

} // namespace Tarnvale::Standins
