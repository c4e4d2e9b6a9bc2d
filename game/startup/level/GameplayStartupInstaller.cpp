/*
 * Checks a level's template before binding anything, then hands the scene container and the
 * template's context to the GameplayStartup binding, so that a bad template stops the install and
 * not a later load.
 */
#include "game/startup/level/GameplayStartupInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/startup/level/GameplayStartup.h"
#include "game/startup/project/TarnSceneObjectContext.h"

namespace Tarnvale::Startup {

const Engine::FieldList<GameplayStartupInstaller>& GameplayStartupInstaller::Fields() {
    static const Engine::FieldList<GameplayStartupInstaller> fields =
        Engine::FieldList<GameplayStartupInstaller>("GameplayStartupInstaller")
            .Field("_levelTemplate", &GameplayStartupInstaller::_levelTemplate);
    return fields;
}

void GameplayStartupInstaller::InstallBindings(Engine::DiContainer& container) {
    // A null root and a root without the context both leave `context` null, so one check covers
    // both.
    auto* context = _levelTemplate.root ? _levelTemplate.root->GetComponent<TarnSceneObjectContext>() : nullptr;
    if (!context)
        throw Engine::InvalidOperationException("GameplayStartupInstaller on '" + GetGameObject()->Path() +
                                                "': the level template '" + _levelTemplate.name +
                                                "' is missing or has no TarnSceneObjectContext on its root.");
    // These fill `diContainer` and `levelTemplate`; the tracker is left to injection.
    container.BindInterfacesAndSelfTo<GameplayStartup>().WithArguments(&container, context);
}

} // namespace Tarnvale::Startup
