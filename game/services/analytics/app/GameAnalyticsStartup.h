#pragma once

#include <memory>

#include "engine/di/Construct.h"
#include "engine/scene/Component.h"
#include "game/services/analytics/app/GameAnalyticsService.h"

namespace Tarnvale::Services::Analytics {

/// Starts the game-analytics SDK from the run-wide object tree: Init at its first frame.
class GameAnalyticsStartup : public Engine::Component {
public:
    GameAnalyticsStartup() = default;
    GameAnalyticsStartup(const GameAnalyticsStartup&) = default;

    /// Called by the container when the object is injected.
    void Construct(std::shared_ptr<IGameAnalyticsService> gameAnalyticsService) {
        _gameAnalyticsService = std::move(gameAnalyticsService);
    }
    TARN_INJECT_CONSTRUCT()

protected:
    void Start() override;

private:
    std::shared_ptr<IGameAnalyticsService> _gameAnalyticsService;
};

} // namespace Tarnvale::Services::Analytics
