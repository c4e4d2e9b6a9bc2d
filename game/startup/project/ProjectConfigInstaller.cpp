#include "game/startup/project/ProjectConfigInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldList.h"

namespace Tarnvale::Startup {

const Engine::FieldList<ProjectConfigInstaller>& ProjectConfigInstaller::Fields() {
    static const Engine::FieldList<ProjectConfigInstaller> fields =
        Engine::FieldList<ProjectConfigInstaller>("ProjectConfigInstaller")
            .Field("_editorConfig", &ProjectConfigInstaller::_editorConfig)
            .Field("_debugConfig", &ProjectConfigInstaller::_debugConfig)
            .Field("_releaseConfig", &ProjectConfigInstaller::_releaseConfig);
    return fields;
}

void ProjectConfigInstaller::InstallBindings(Engine::DiContainer& container) {
    const bool isDebugBuild = container.Resolve<Engine::Application>()->IsDebugBuild();
    container.Bind<ProjectConfig>().FromInstance(std::make_shared<ProjectConfig>(Choose(isDebugBuild)));
}

} // namespace Tarnvale::Startup
