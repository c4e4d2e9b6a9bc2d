/*
 * Binds the level loader and the level reloader, and lists the loader's authored arguments for
 * reflection.
 */
#include "game/startup/levels/LevelsLoadInstaller.h"

#include "game/startup/levels/LevelReloader.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/levels/LevelsLoadService.h"

namespace Tarnvale::Startup {

const Engine::FieldList<LevelsLoadInstaller>& LevelsLoadInstaller::Fields() {
    static const Engine::FieldList<LevelsLoadInstaller> fields =
        Engine::FieldList<LevelsLoadInstaller>("LevelsLoadInstaller").Field("_args", &LevelsLoadInstaller::_args);
    return fields;
}

// The reloader takes the loader through its constructor, so it depends on the first binding. The
// arguments go to the loader only.
void LevelsLoadInstaller::InstallBindings(Engine::DiContainer& container) {
    container.BindInterfacesAndSelfTo<LevelsLoadService>().WithArguments(_args);
    container.BindInterfacesAndSelfTo<LevelReloader>();
}

} // namespace Tarnvale::Startup
