#pragma once

#include "engine/di/ComponentInstaller.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/startup/project/ProjectConfig.h"

namespace Tarnvale::Startup {

/// Run-wide: binds the ProjectConfig of the build flavour, the debug record in a debug build and
/// the release record otherwise, and its debug-areas switch as Core::IDebugAreas. The editor record
/// is held for the tools and never bound.
class ProjectConfigInstaller : public Engine::ComponentInstaller {
public:
    ProjectConfigInstaller() = default;
    ProjectConfigInstaller(const ProjectConfigInstaller&) = default;

    /// Needs Engine::Application bound above (its debug-build flag).
    void InstallBindings(Engine::DiContainer& container) override;

    /// The record for a build flavour.
    const ProjectConfig& Choose(bool isDebugBuild) const { return isDebugBuild ? _debugConfig : _releaseConfig; }
    /// Authoring, for scopes made by code.
    void SetConfigs(ProjectConfig editorConfig, ProjectConfig debugConfig, ProjectConfig releaseConfig) {
        _editorConfig = editorConfig;
        _debugConfig = debugConfig;
        _releaseConfig = releaseConfig;
    }

    static const Engine::FieldList<ProjectConfigInstaller>& Fields();

private:
    ProjectConfig _editorConfig;
    ProjectConfig _debugConfig;
    ProjectConfig _releaseConfig;
};

} // namespace Tarnvale::Startup
