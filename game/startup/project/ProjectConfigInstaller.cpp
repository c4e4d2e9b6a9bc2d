/*
 * Chooses the debug or release settings record from the application's debug-build flag and binds
 * it for the run. The debug-areas switch of the same record is bound a second time behind
 * Core::IDebugAreas. Both are ready-made instances, so the choice is settled during installation.
 */
#include "game/startup/project/ProjectConfigInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldList.h"
#include "game/core/services/IDebugAreas.h"

namespace Tarnvale::Startup {

namespace {
/// The config's debug-areas switch, for the presentation layer, which cannot see the config.
class ProjectDebugAreas final : public Core::IDebugAreas {
public:
    explicit ProjectDebugAreas(bool enabled) : _enabled(enabled) {}
    bool DebugAreasEnabled() const override { return _enabled; }

private:
    bool _enabled;
};
} // namespace

const Engine::FieldList<ProjectConfigInstaller>& ProjectConfigInstaller::Fields() {
    static const Engine::FieldList<ProjectConfigInstaller> fields =
        Engine::FieldList<ProjectConfigInstaller>("ProjectConfigInstaller")
            .Field("_editorConfig", &ProjectConfigInstaller::_editorConfig)
            .Field("_debugConfig", &ProjectConfigInstaller::_debugConfig)
            .Field("_releaseConfig", &ProjectConfigInstaller::_releaseConfig);
    return fields;
}

void ProjectConfigInstaller::InstallBindings(Engine::DiContainer& container) {
    // Resolved right here and not in a factory, so the Application binding must already exist when
    // this installer runs.
    const bool isDebugBuild = container.Resolve<Engine::Application>()->IsDebugBuild();
    // A copy: calling SetConfigs after the install does not change the bound record.
    auto config = std::make_shared<ProjectConfig>(Choose(isDebugBuild));
    container.Bind<ProjectConfig>().FromInstance(config);
    container.Bind<Core::IDebugAreas>().FromInstance(std::make_shared<ProjectDebugAreas>(config->DebugAreasEnabled()));
}

} // namespace Tarnvale::Startup
