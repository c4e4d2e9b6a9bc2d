#pragma once

#include "engine/di/ComponentInstaller.h"

namespace Tarnvale::Startup {

/// Level object scope: one ConsumablesService per loaded level, on the level's catalogue.
class ConsumablesInstaller : public Engine::ComponentInstaller {
public:
    ConsumablesInstaller() = default;
    ConsumablesInstaller(const ConsumablesInstaller&) = default;

    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Startup
