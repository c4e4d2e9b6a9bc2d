#pragma once

#include <memory>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudServices.h"
#include "game/startup/standins/MinimapIndicatorsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the minimap indicators service. Level object scope.
class HudMinimapIndicators final : public Gameplay::Hud::IHudMinimapIndicators {
public:
    using Inject = Engine::Inject<Standins::MinimapIndicatorsService>;
    explicit HudMinimapIndicators(std::shared_ptr<Standins::MinimapIndicatorsService> indicators)
        : _indicators(std::move(indicators)) {
        if (!_indicators)
            throw Engine::ArgumentNullException("indicators");
    }

    std::optional<Core::Guid> GetConsumableId() const override {
        if (auto id = _indicators->GetConsumableId())
            return id->GetGuid();
        return std::nullopt;
    }

private:
    std::shared_ptr<Standins::MinimapIndicatorsService> _indicators;
};

} // namespace Tarnvale::Startup
