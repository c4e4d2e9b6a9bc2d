/*
 * Binds one QuestsService per container and lists the installer's single authored field for
 * reflection, so a loaded level can supply the root transform.
 */
#include "game/quests/QuestsInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/quests/QuestsService.h"

namespace Tarnvale::Gameplay::Quests {

const Engine::FieldList<QuestsInstaller>& QuestsInstaller::Fields() {
    static const Engine::FieldList<QuestsInstaller> fields =
        Engine::FieldList<QuestsInstaller>("QuestsInstaller").Field("_objectsRoot", &QuestsInstaller::_objectsRoot);
    return fields;
}

void QuestsInstaller::InstallBindings(Engine::DiContainer& container) {
    // Only the transform is passed by hand; the constructor's three shared services are left for
    // the container to resolve.
    container.Bind<QuestsService, Engine::IDisposable>().To<QuestsService>().WithArguments(_objectsRoot);
}

} // namespace Tarnvale::Gameplay::Quests
