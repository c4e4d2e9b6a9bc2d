#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the expeditions: no expedition flows; a level is an expedition, with the enemy
/// indicator radius of its group, when its level installer says so.
class ExpeditionsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ExpeditionsService(std::shared_ptr<StandinCallLog> log, bool isExpedition = false,
                                float enemyIndicatorLimit = 0.0f)
        : StandinService(std::move(log), "ExpeditionsService"), _isExpedition(isExpedition),
          _enemyIndicatorLimit(isExpedition ? enemyIndicatorLimit : 0.0f) {}
    void Init() { Record("Init"); }
    bool IsExpedition() const { return _isExpedition; }
    /// No expedition flow keeps a saved death yet.
    bool ShouldShowRevive() const { return false; }
    /// The current expedition's enemy indicator radius; 0 while no expedition is current.
    float ExpeditionEnemyIndicatorLimit() const { return _enemyIndicatorLimit; }

private:
    bool _isExpedition;
    float _enemyIndicatorLimit;
};

} // namespace Tarnvale::Standins
