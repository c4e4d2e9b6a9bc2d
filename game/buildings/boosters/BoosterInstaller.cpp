/*
 * Lists the three booster records as named fields of the installer and passes them on to the
 * BoosterService binding. The service is bound under its own type and four interfaces, so
 * consumers can ask for just the boost they read.
 */
#include "game/buildings/boosters/BoosterInstaller.h"

#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "game/buildings/boosters/BoosterService.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/core/services/time/TimeService.h"
#include "game/localization/RewardOptionPopupData.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<BoosterInstaller>& BoosterInstaller::Fields() {
    static const Engine::FieldList<BoosterInstaller> fields =
        Engine::FieldList<BoosterInstaller>("BoosterInstaller")
            .Field("_damageBoosterArgs", &BoosterInstaller::_damageBoosterArgs)
            .Field("_speedUpBoosterArgs", &BoosterInstaller::_speedUpBoosterArgs)
            .Field("_shieldBoosterArgs", &BoosterInstaller::_shieldBoosterArgs);
    return fields;
}

// The first five constructor parameters of BoosterService are the types in its Inject list; the
// three records given here are the remaining ones, in the constructor's order.
void BoosterInstaller::InstallBindings(Engine::DiContainer& container) {
    container.Bind<BoosterService, Engine::IDisposable, World::ISpeedBooster, Combat::IDamageBooster, World::IPlayerBoosters>()
        .To<BoosterService>()
        .WithArguments(_damageBoosterArgs, _speedUpBoosterArgs, _shieldBoosterArgs);
}

} // namespace Tarnvale::Gameplay::Buildings
