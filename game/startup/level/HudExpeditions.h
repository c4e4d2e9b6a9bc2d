#pragma once

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/startup/standins/ExpeditionsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the level's expeditions service. Level object scope.
class HudExpeditions final : public Gameplay::Hud::IHudExpeditions {
public:
    using Inject = Engine::Inject<Standins::ExpeditionsService, LevelsLoadService>;
    HudExpeditions(std::shared_ptr<Standins::ExpeditionsService> expeditions, std::shared_ptr<LevelsLoadService> levels)
        : _expeditions(std::move(expeditions)), _levels(std::move(levels)) {
        if (!_expeditions)
            throw Engine::ArgumentNullException("expeditions");
        if (!_levels)
            throw Engine::ArgumentNullException("levels");
    }

    bool IsExpedition() const override { return _expeditions->IsExpedition(); }
    bool ShouldShowRevive() const override { return _expeditions->ShouldShowRevive(); }
    float ExpeditionEnemyIndicatorLimit() const override { return _expeditions->ExpeditionEnemyIndicatorLimit(); }
    /// Back to the stored base level; the expedition keeps no result of its own yet.
    Engine::Task<> LeaveExpeditionAsync(bool) override {
        if (!_expeditions->IsExpedition())
            co_return;
        std::shared_ptr<LevelsLoadService> levels = _levels;
        co_await levels->LoadLevelInOrderAsync(levels->GetActiveLevelIndex());
    }

private:
    std::shared_ptr<Standins::ExpeditionsService> _expeditions;
    std::shared_ptr<LevelsLoadService> _levels;
};

} // namespace Tarnvale::Startup
