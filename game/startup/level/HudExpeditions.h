#pragma once

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/expeditions/ExpeditionsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the level's expeditions service: the current flow, found without allocating.
/// Level object scope.
class HudExpeditions final : public Gameplay::Hud::IHudExpeditions {
public:
    using Inject = Engine::Inject<Gameplay::Expeditions::ExpeditionsService>;
    explicit HudExpeditions(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions)
        : _expeditions(std::move(expeditions)) {
        if (!_expeditions)
            throw Engine::ArgumentNullException("expeditions");
    }

    bool IsExpedition() const override { return _expeditions->IsExpedition(); }
    bool ShouldShowRevive() const override { return _expeditions->ShouldShowRevive(); }
    float ExpeditionEnemyIndicatorLimit() const override { return _expeditions->ExpeditionEnemyIndicatorLimit(); }
    Engine::Task<> LeaveExpeditionAsync(bool isComplete) override { return _expeditions->LeaveExpedition(isComplete); }

private:
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
};

} // namespace Tarnvale::Startup
