#pragma once

#include <memory>
#include <string>

#include "engine/di/Inject.h"
#include "game/buildings/SpeedUpConfig.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

/// The speed-up screens' view of the level being played: its level data's speed-up config id
/// (empty when no level is active). Level object scope; main thread only.
class LevelSpeedUpConfigId final : public Gameplay::Buildings::ILevelSpeedUpConfigId {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    explicit LevelSpeedUpConfigId(std::shared_ptr<LevelsLoadService> levels) : _levels(std::move(levels)) {}

    std::string SpeedUpConfigId() const override;

private:
    std::shared_ptr<LevelsLoadService> _levels;
};

} // namespace Tarnvale::Startup
