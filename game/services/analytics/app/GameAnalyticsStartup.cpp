/*
 * Starts the analytics service from a scene component, or logs the object's path and stops when no
 * service was supplied.
 */
#include "game/services/analytics/app/GameAnalyticsStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tarnvale::Services::Analytics {

void GameAnalyticsStartup::Start() {
    if (!_gameAnalyticsService) {
        Engine::Log::Error("GameAnalyticsStartup on '{}' was not injected.", GetGameObject()->Path());
        return;
    }
    _gameAnalyticsService->Init();
}

} // namespace Tarnvale::Services::Analytics
