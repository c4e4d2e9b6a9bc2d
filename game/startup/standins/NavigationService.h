#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the navigation: no surfaces to build.
class NavigationService : public StandinService {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    explicit NavigationService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "NavigationService") {}
    void Init() { Record("Init"); }
};

} // namespace Tarnvale::Standins
