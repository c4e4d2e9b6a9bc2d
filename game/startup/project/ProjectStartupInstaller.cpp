/*
 * Puts the start-up sequence and the authored loading screen into the run-wide container.
 */
#include "game/startup/project/ProjectStartupInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/startup/project/LoadingScreen.h"
#include "game/startup/project/ProjectStartup.h"

namespace Tarnvale::Startup {

const Engine::FieldList<ProjectStartupInstaller>& ProjectStartupInstaller::Fields() {
    static const Engine::FieldList<ProjectStartupInstaller> fields =
        Engine::FieldList<ProjectStartupInstaller>("ProjectStartupInstaller")
            .Field("_loadingScreen", &ProjectStartupInstaller::_loadingScreen);
    return fields;
}

void ProjectStartupInstaller::InstallBindings(Engine::DiContainer& container) {
    // Checked before either binding is made, so a missing screen stops the install with the
    // object's path in the message and nothing bound from here.
    if (!_loadingScreen)
        throw Engine::InvalidOperationException("ProjectStartupInstaller on '" + GetGameObject()->Path() +
                                                "' has no loading screen.");
    container.BindInterfacesAndSelfTo<ProjectStartup>();
    // ProjectStartup takes a LoadingScreen in its constructor; this binding makes it the screen
    // already in the object tree.
    container.Bind<LoadingScreen>().FromComponent(_loadingScreen);
}

} // namespace Tarnvale::Startup
