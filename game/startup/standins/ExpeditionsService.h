#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the expeditions: no expedition flows; a level is an expedition when its level
/// installer says so.
class ExpeditionsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ExpeditionsService(std::shared_ptr<StandinCallLog> log, bool isExpedition = false)
        : StandinService(std::move(log), "ExpeditionsService"), _isExpedition(isExpedition) {}
    void Init() { Record("Init"); }
    bool IsExpedition() const { return _isExpedition; }
    /// No expedition flow keeps a saved death yet.
    bool ShouldShowRevive() const { return false; }

private:
    bool _isExpedition;
};

} // namespace Tarnvale::Standins
