#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the expeditions: a level without expedition flows.
class ExpeditionsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ExpeditionsService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "ExpeditionsService") {}
    void Init() { Record("Init"); }
    /// No expedition flow, so never inside an expedition.
    bool IsExpedition() const { return false; }
};

} // namespace Tarnvale::Standins
