#pragma once

#include "engine/di/IInstaller.h"

namespace Tarnvale::Project::Cheats {

/// Run-wide: the Save buttons' cheat, made when the scope is built.
class ProjectCheatsInstaller : public Engine::IInstaller {
public:
    void InstallBindings(Engine::DiContainer& container) override;
};

} // namespace Tarnvale::Project::Cheats
