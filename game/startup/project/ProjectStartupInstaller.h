#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"

namespace Tarnvale::Startup {

class LoadingScreen;

/// Run-wide: ProjectStartup, and the loading screen of the run-wide object tree.
class ProjectStartupInstaller : public Engine::ComponentInstaller {
public:
    ProjectStartupInstaller() = default;
    ProjectStartupInstaller(const ProjectStartupInstaller&) = default;

    /// Throws InvalidOperationException naming the object when no loading screen is set.
    void InstallBindings(Engine::DiContainer& container) override;

    /// Authoring, for scopes made by code.
    void SetLoadingScreen(LoadingScreen* screen) { _loadingScreen = screen; }

    static const Engine::FieldList<ProjectStartupInstaller>& Fields();

private:
    LoadingScreen* _loadingScreen = nullptr;
};

} // namespace Tarnvale::Startup
