#pragma once

#include <memory>
#include <optional>

#include "game/presentation/hud/IHudServices.h"
#include "game/presentation/minimap/MinimapIndicatorsService.h"

namespace Tarnvale::Startup {

/// The HUD's view of the level's minimap markers. A level without them (an expedition) has no
/// unlock consumable; its HUD hides the map button anyway. Level object scope.
class HudMinimapIndicators final : public Gameplay::Hud::IHudMinimapIndicators {
public:
    explicit HudMinimapIndicators(std::shared_ptr<Gameplay::Minimap::MinimapIndicatorsService> indicators)
        : _indicators(std::move(indicators)) {}

    std::optional<Core::Guid> GetConsumableId() const override {
        return _indicators ? _indicators->GetConsumableId() : std::nullopt;
    }

private:
    std::shared_ptr<Gameplay::Minimap::MinimapIndicatorsService> _indicators;
};

} // namespace Tarnvale::Startup
