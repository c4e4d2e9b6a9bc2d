#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/localization/ILevelReloader.h"

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}

namespace Tarnvale::Startup {

class LevelsLoadService;

/// The level loader as the language change sees it: saves the shared storage, then loads the
/// stored base level again, or, during an expedition, starts the entry being played again (no
/// play counted, its price kept). Run-wide; each level start hands it the level's expeditions.
class LevelReloader final : public Localization::ILevelReloader {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    using Interfaces = Engine::Interfaces<Localization::ILevelReloader>;

    explicit LevelReloader(std::shared_ptr<LevelsLoadService> levelsLoadService);

    /// Completes when the base level is running again; fails with the load's failure (a blocked
    /// load among them).
    Engine::Task<> ReloadCurrentLevelAsync() override;
    /// The expeditions of the level now starting; each call replaces the last one's.
    void LevelInit(std::weak_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions) {
        _expeditions = std::move(expeditions);
    }

private:
    std::shared_ptr<LevelsLoadService> _levelsLoadService;
    std::weak_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
};

} // namespace Tarnvale::Startup
