#pragma once

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// The quest of an expedition: what its completion asks for.
struct ExpeditionQuestConfig {
    int Enemies = 0;
};

/// An expedition's config, as far as its least form knows it.
struct ExpeditionConfig {
    ExpeditionQuestConfig Quest;
};

/// The running expedition's record.
struct ExpeditionInfo {
    ExpeditionConfig Config;
};

/// Least form of the expeditions: no expedition flows; a level is an expedition, with the enemy
/// indicator radius of its group and the quest's enemy count, when its level installer says so.
class ExpeditionsService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit ExpeditionsService(std::shared_ptr<StandinCallLog> log, bool isExpedition = false,
                                float enemyIndicatorLimit = 0.0f, int questEnemies = 0)
        : StandinService(std::move(log), "ExpeditionsService"), _isExpedition(isExpedition),
          _enemyIndicatorLimit(isExpedition ? enemyIndicatorLimit : 0.0f) {
        _info.Config.Quest.Enemies = questEnemies;
    }
    void Init() { Record("Init"); }
    bool IsExpedition() const { return _isExpedition; }
    /// No expedition flow keeps a saved death yet.
    bool ShouldShowRevive() const { return false; }
    /// The current expedition's enemy indicator radius; 0 while no expedition is current.
    float ExpeditionEnemyIndicatorLimit() const { return _enemyIndicatorLimit; }
    /// The running expedition's record; throws InvalidOperationException while none runs.
    const ExpeditionInfo& GetExpeditionInfo() const {
        if (!_isExpedition)
            throw Engine::InvalidOperationException("No expedition is running.");
        return _info;
    }

private:
    bool _isExpedition;
    float _enemyIndicatorLimit;
    ExpeditionInfo _info;
};

} // namespace Tarnvale::Standins
