/*
 * Presents the level loader to expedition code through a narrow interface, with queries about
 * levels and calls that leave or load one. The load and leave methods return the loader's task for
 * the caller to await.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/expeditions/IExpeditionLevels.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

/// The level loader as the expeditions see it. Level object scope.
class ExpeditionLevels final : public Gameplay::Expeditions::IExpeditionLevels {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    // Throws on null, so the inline methods use the loader unchecked.
    explicit ExpeditionLevels(std::shared_ptr<LevelsLoadService> levels);

    int GetActiveLevelIndex() const override { return _levels->GetActiveLevelIndex(); }
    std::string RunningSceneName() const override;
    // True for level data of whatever kind under this name.
    bool HasLevel(const std::string& sceneName) const override { return _levels->GetLevelData(sceneName) != nullptr; }
    std::shared_ptr<Gameplay::Expeditions::IExpeditionLevelData> GetExpeditionLevelData(
        const std::string& sceneName) const override;
    Engine::Task<> LeaveLevelAsync() override { return _levels->LeaveLevelAsync(); }
    Engine::Task<> LoadLevelInOrderAsync(int index) override { return _levels->LoadLevelInOrderAsync(index); }
    Engine::Task<> LoadLevelAllAsync(std::string sceneName) override {
        return _levels->LoadLevelAllAsync(std::move(sceneName));
    }
    // Unlike the load calls, this one returns no task, so there is nothing to await.
    void SetLevelAllPersistence(int index) override { _levels->SetLevelAllPersistence(index); }

private:
    std::shared_ptr<LevelsLoadService> _levels;
};

} // namespace Tarnvale::Startup
