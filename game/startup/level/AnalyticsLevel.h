/*
 * Answers the analytics' questions about the level by forwarding each one to one of three shared
 * services. Nothing is cached, so each getter reports what its service holds at the moment of the
 * call.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/services/analytics/IAnalyticsLevel.h"
#include "game/startup/levels/LevelData.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

/// The analytics' view of the loaded level: the level loader's active index, the level data's scene
/// name and the expedition state. Level object scope; main thread.
class AnalyticsLevel final : public Services::Analytics::IAnalyticsLevel {
public:
    using Inject = Engine::Inject<LevelsLoadService, Levels::LevelData, Gameplay::Expeditions::ExpeditionsService>;
    // The pointers are stored unchecked and the getters dereference them, so all three must be
    // non-null. Inject lists them in the order of these parameters, and the two must change
    // together.
    AnalyticsLevel(std::shared_ptr<LevelsLoadService> levelsLoadService, std::shared_ptr<Levels::LevelData> levelData,
                   std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditionsService)
        : _levelsLoadService(std::move(levelsLoadService)), _levelData(std::move(levelData)),
          _expeditionsService(std::move(expeditionsService)) {}

    int GetActiveLevelIndex() const override { return _levelsLoadService->GetActiveLevelIndex(); }
    // Read from the injected level data and not from the loader, which supplies only the index.
    std::string SceneName() const override { return _levelData->SceneName(); }
    bool IsExpedition() const override { return _expeditionsService->IsExpedition(); }
    int GetExpeditionIndex() const override { return _expeditionsService->GetExpeditionIndex(); }

private:
    std::shared_ptr<LevelsLoadService> _levelsLoadService;
    std::shared_ptr<Levels::LevelData> _levelData;
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditionsService;
};

} // namespace Tarnvale::Startup
