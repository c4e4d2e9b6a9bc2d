#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"
#include "game/startup/standins/ExpeditionsService.h"
namespace Tarnvale::Standins {

/// The game's localization, run-wide.
class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;
    virtual void Run() = 0;
    /// Per level: what the level needs of the selected locale.
    virtual void LevelInit(ExpeditionsService& expeditions) = 0;
};

/// Least form: one locale, nothing to load.
class LocalizationService : public StandinService, public ILocalizationService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<ILocalizationService>;
    explicit LocalizationService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "LocalizationService") {}
    void Run() override { Record("Run"); }
    void LevelInit(ExpeditionsService&) override { Record("LevelInit"); }
};

} // namespace Tarnvale::Standins
