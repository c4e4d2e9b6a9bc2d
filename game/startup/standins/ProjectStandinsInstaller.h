#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Standins {

/// Run-wide: the call log and the least forms of ad mediation, notifications and the debug console.
class ProjectStandinsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Standins
