#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/localization/ILevelReloader.h"

namespace Tarnvale::Startup {

class LevelsLoadService;

/// The level loader as the language change sees it: saves the shared storage, then loads the
/// stored base level again. Run-wide.
class LevelReloader final : public Localization::ILevelReloader {
public:
    using Inject = Engine::Inject<LevelsLoadService>;
    using Interfaces = Engine::Interfaces<Localization::ILevelReloader>;

    explicit LevelReloader(std::shared_ptr<LevelsLoadService> levelsLoadService);

    /// Completes when the base level is running again; fails with the load's failure (a blocked
    /// load among them).
    Engine::Task<> ReloadCurrentLevelAsync() override;

private:
    std::shared_ptr<LevelsLoadService> _levelsLoadService;
};

} // namespace Tarnvale::Startup
